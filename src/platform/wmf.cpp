#include "wmf.h"

namespace platform {

Picture renderMetafile(const QByteArray&, const QSize&)
{
    return {QImage(), QStringLiteral("not yet")};
}

} // namespace platform
