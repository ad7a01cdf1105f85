#pragma once
// Fills the placeholders of a translated message: "%s" and "%d" as the
// French source texts write them, with "%%" for a percent sign. Also
// "%u", "%x", "%f", "%n" (grouped thousands), an optional index "%1:s",
// a width and a precision ("%5.2f", "%-8s", "%.3d").
#include <QString>
#include <QVariant>

#include <cstdint>

#include <initializer_list>

namespace zov {

QString Format(const QString& modele, std::initializer_list<QVariant> valeurs);
QString Format(const QString& modele, const QVariantList& valeurs);
// A count with its words, agreeing with it: "%d page" or "%d pages" by the
// number, each translated (TraduirePluriel).
QString Denombrer(int32_t nombre, const QString& singulier, const QString& pluriel);

} // namespace zov
