#include "numbers.h"

namespace platform {

double readNumber(QStringView text)
{
    return text.toDouble();
}

std::optional<double> parseNumber(QStringView answer)
{
    bool ok = false;
    const double value = answer.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::optional<qint16> parseWholeNumber(QStringView answer)
{
    const auto value = parseNumber(answer);
    if (!value)
        return std::nullopt;
    return static_cast<qint16>(*value);
}

QString numberText(double value, int significantDigits)
{
    return QString::number(value, 'g', significantDigits);
}

QString numberText(qint64 value)
{
    return QString::number(value);
}

} // namespace platform
