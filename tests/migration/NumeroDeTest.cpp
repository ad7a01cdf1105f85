/*
 * Draws the next number of a counter inside a transaction that an exception then aborts, and hands
 * number formatting straight to the counters class.
 */
#include "tests/migration/NumeroDeTest.h"

#include "core/Connexion.h"
#include "data/reference/Compteurs.h"

#include <stdexcept>

namespace zov::test {

namespace {
struct Annuler : std::runtime_error {
    Annuler() : std::runtime_error("annuler") {}
};
} // namespace

QString NumeroSuivantDuDossier(const QString& code)
{
    QString numero;
    try {
        Connexion().DansTransaction([&] {
            numero = TxCompteurs::NumeroSuivant(code);
            // Thrown after the draw so that the transaction cannot commit; numero, captured by
            // reference, keeps its value.
            throw Annuler();
        });
    } catch (const Annuler&) {
    }
    return numero;
}

QString NumeroFormateDuDossier(const QString& prefixe, int32_t longueur, int64_t valeur)
{
    return TxCompteurs::FormaterNumero(prefixe, longueur, valeur);
}

} // namespace zov::test
