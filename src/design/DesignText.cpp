#include "design/DesignText.h"

#include "model/Enums.h"

#include <QTextLayout>
#include <cmath>

namespace tidwick {

qreal textWidth(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    qreal width = 0;
    if (line.isValid()) {
        line.setNumColumns(int(text.size()));
        width = line.naturalTextWidth();
    }
    layout.endLayout();
    return std::ceil(width);
}

QString DesignText::safetyLabel(int safety) const
{
    switch (safety) {
    case int(Safety::safe):
    case int(Safety::regenerates):
    case int(Safety::review):
        return tidwick::safetyLabel(Safety(safety));
    default:
        return {};
    }
}

} // namespace tidwick
