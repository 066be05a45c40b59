#pragma once

#include <QtGlobal>
#include <optional>
#include <sys/types.h>
#include <unistd.h>

namespace tidwick::testing {

// Runs the enclosing scope under another effective user and group (none:
// as we are), and returns to root after it. Root reads any folder, so a
// test of an unreadable folder reads as another user. Effective ids hold
// for every thread of the process, a walk's pool too; forking instead
// could inherit a lock held by one of those threads.
class EffectiveUser
{
public:
    explicit EffectiveUser(std::optional<uid_t> user)
    {
        m_switched = user.has_value();
        m_set = !user || (::setegid(*user) == 0 && ::seteuid(*user) == 0);
    }
    ~EffectiveUser()
    {
        if (m_switched && (::seteuid(0) != 0 || ::setegid(0) != 0))
            qFatal("could not return to root");
    }
    EffectiveUser(const EffectiveUser &) = delete;
    EffectiveUser &operator=(const EffectiveUser &) = delete;
    bool isSet() const { return m_set; }

private:
    bool m_switched = false;
    bool m_set = false;
};

} // namespace tidwick::testing
