#pragma once
// Fills the placeholders of a translated message: "%s" and "%d" as the
// French source texts write them, with "%%" for a percent sign. Also
// "%u", "%x", "%f", "%n" (grouped thousands), an optional index "%1:s",
// a width and a precision ("%5.2f", "%-8s", "%.3d"). The result knows
// whether a value opens it (platform/rtl/Phrase.h): « %s n'a pas… » given
// « Dupont » keeps its capital after a colon, whatever was formatted since.
#include "platform/rtl/Phrase.h"

#include <QString>
#include <QVariant>

#include <cstdint>

#include <initializer_list>

namespace zov {

TxPhrase Format(const QString& modele, std::initializer_list<QVariant> valeurs);
TxPhrase Format(const QString& modele, const QVariantList& valeurs);
// A count with its words, agreeing with it: "%d page" or "%d pages" by the
// number, each translated (TraduirePluriel).
TxPhrase Denombrer(int32_t nombre, const QString& singulier, const QString& pluriel);

} // namespace zov
