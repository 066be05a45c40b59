#pragma once

#include <QString>
#include <QVariant>

namespace tidwick {

// Where settings and caches are kept between runs: values keep their types
// (a stored Boolean reads back as a Boolean, a list as a list).
class KeyValueStore
{
public:
    virtual ~KeyValueStore() = default;
    // An invalid QVariant when the key is absent.
    virtual QVariant value(const QString &key) const = 0;
    virtual void setValue(const QString &key, const QVariant &value) = 0;
    virtual void remove(const QString &key) = 0;
};

} // namespace tidwick
