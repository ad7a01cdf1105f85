#include "platform/rtl/Exception.h"

#include <atomic>

namespace {
std::atomic<zov::TxCapturePile> GCapture{nullptr};
}

namespace zov {

void PoserCapturePile(TxCapturePile capture) { GCapture.store(capture); }

TxCapturePile CapturePile() { return GCapture.load(); }

Exception::Exception(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8())
{
    if (const TxCapturePile c = GCapture.load())
        FPile = c();
}

Exception::~Exception() = default;

const char* Exception::what() const noexcept { return FUtf8.constData(); }

QString MessageDe(const std::exception& e)
{
    if (auto z = dynamic_cast<const Exception*>(&e))
        return z->Message();
    return QString::fromUtf8(e.what());
}

} // namespace zov
