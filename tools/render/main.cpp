// Renders a QML scene to a PNG without a display:
//   tidwick-render SCENE.qml OUT.png WIDTHxHEIGHT|auto [--scale N] [--appearance light|dark]
//                  [--wait MS] [--crop X,Y,W,H]
// The scene may import Tidwick; "auto" takes the scene's implicit size. Without
// a platform given, the offscreen one is used.

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QEventLoop>
#include <QTimer>
#include <QtMath>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(TidwickPlugin)

namespace {

struct Options {
    QString scene;
    QString output;
    QSize size; // empty: the scene's implicit size
    int waitMs = 400;
    QRect crop; // in points; empty for the whole scene
};

int fail(const QString &message)
{
    std::fprintf(stderr, "tidwick-render: %s\n", qPrintable(message));
    return 1;
}

// Settings that must be in place before the application object exists.
void applyEarlyOptions(int argc, char **argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArray option = argv[i];
        if (option == "--scale")
            qputenv("QT_SCALE_FACTOR", argv[i + 1]);
        else if (option == "--appearance")
            qputenv("TIDWICK_APPEARANCE", argv[i + 1]);
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

std::optional<Options> parse(const QCoreApplication &app, QString *error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders a QML scene to a PNG."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("scene"), QStringLiteral("The QML file."));
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("The PNG to write."));
    parser.addPositionalArgument(QStringLiteral("size"), QStringLiteral("WIDTHxHEIGHT in points, or auto."));
    parser.addOption({QStringLiteral("scale"), QStringLiteral("Device pixels per point."), QStringLiteral("N")});
    parser.addOption({QStringLiteral("appearance"), QStringLiteral("light or dark."), QStringLiteral("name")});
    parser.addOption({QStringLiteral("wait"), QStringLiteral("Milliseconds to let the scene settle."),
                      QStringLiteral("ms")});
    parser.addOption({QStringLiteral("crop"), QStringLiteral("Keep only this part, in points."),
                      QStringLiteral("x,y,w,h")});
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    if (args.size() != 3) {
        *error = QStringLiteral("expected SCENE.qml OUT.png WIDTHxHEIGHT");
        return std::nullopt;
    }
    static const QRegularExpression sizePattern(QStringLiteral("^(\\d+)x(\\d+)$"));
    const auto match = sizePattern.match(args.at(2));
    const bool automatic = args.at(2) == QLatin1String("auto");
    if (!automatic && (!match.hasMatch() || match.captured(1).toInt() <= 0 || match.captured(2).toInt() <= 0)) {
        *error = QStringLiteral("size must be WIDTHxHEIGHT, e.g. 800x600, or auto");
        return std::nullopt;
    }
    Options options;
    options.scene = args.at(0);
    options.output = args.at(1);
    if (!automatic)
        options.size = QSize(match.captured(1).toInt(), match.captured(2).toInt());
    if (parser.isSet(QStringLiteral("crop"))) {
        const QStringList parts = parser.value(QStringLiteral("crop")).split(QLatin1Char(','));
        if (parts.size() == 4)
            options.crop = QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
        if (options.crop.isEmpty()) {
            *error = QStringLiteral("crop must be X,Y,W,H with a positive size");
            return std::nullopt;
        }
    }
    if (parser.isSet(QStringLiteral("wait")))
        options.waitMs = std::max(0, parser.value(QStringLiteral("wait")).toInt());
    return options;
}

QSize implicitSize(const QQuickView &view)
{
    const QQuickItem *root = view.rootObject();
    return QSize(qCeil(root->implicitWidth()), qCeil(root->implicitHeight()));
}

// Lets the scene lay itself out. With an automatic size the window follows the
// scene's implicit size until it stops changing (layouts that wrap change
// their height once they know their width).
void settle(QQuickView &view, const Options &options)
{
    constexpr int rounds = 5;
    for (int round = 0; round < rounds; ++round) {
        QEventLoop loop;
        QTimer::singleShot(options.waitMs / rounds + 1, &loop, &QEventLoop::quit);
        loop.exec();
        if (!options.size.isEmpty())
            continue;
        const QSize wanted = implicitSize(view);
        if (!wanted.isEmpty() && wanted != view.size())
            view.resize(wanted);
    }
}

QImage cropped(const QImage &image, const QRect &crop, const QSize &viewSize)
{
    if (crop.isEmpty())
        return image;
    // The grab does not always carry its pixel ratio; derive it from the sizes.
    const qreal ratio = qreal(image.width()) / viewSize.width();
    return image.copy(QRect(QPoint(qRound(crop.x() * ratio), qRound(crop.y() * ratio)),
                            QSize(qRound(crop.width() * ratio), qRound(crop.height() * ratio))));
}

} // namespace

int main(int argc, char **argv)
{
    applyEarlyOptions(argc, argv);
    QGuiApplication app(argc, argv);

    QString error;
    const std::optional<Options> options = parse(app, &error);
    if (!options)
        return fail(error);

    QQuickView view;
    // Qt 6.4 does not look for modules in the resources by default.
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setColor(Qt::transparent);
    view.setSource(QUrl::fromLocalFile(options->scene));
    if (view.status() != QQuickView::Ready || !view.rootObject()) {
        for (const QQmlError &qmlError : view.errors())
            std::fprintf(stderr, "%s\n", qPrintable(qmlError.toString()));
        return fail(QStringLiteral("could not load %1").arg(options->scene));
    }
    const QSize size = options->size.isEmpty() ? implicitSize(view) : options->size;
    if (size.isEmpty())
        return fail(QStringLiteral("the scene has no implicit size; give WIDTHxHEIGHT"));
    view.resize(size);
    view.show();
    settle(view, *options);

    const QImage image = cropped(view.grabWindow(), options->crop, view.size());
    if (image.isNull() || !image.save(options->output, "PNG"))
        return fail(QStringLiteral("could not write %1").arg(options->output));
    return 0;
}
