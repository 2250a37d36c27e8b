#pragma once

#include <QString>

#include <stdexcept>

namespace orv {

// The one exception type of Orvasel's core: it carries the message of the layer
// that raised it (SQLite's own text for the database), ready to show the user.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    [[nodiscard]] const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

} // namespace orv
