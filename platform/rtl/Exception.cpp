#include "platform/rtl/Exception.h"

namespace zov {

Exception::Exception(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}

Exception::~Exception() = default;

const char* Exception::what() const noexcept { return FUtf8.constData(); }

QString MessageDe(const std::exception& e)
{
    if (auto z = dynamic_cast<const Exception*>(&e))
        return z->Message();
    return QString::fromUtf8(e.what());
}

} // namespace zov
