/*
 * Serves field lookups on a single fixed row: a name is trimmed and compared without accents to
 * find its index, which then selects the value and the kind. Pictures bypass that index and sit in
 * a hash keyed by the folded name.
 */
#include "report/sources/RacineFigee.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"

namespace zov::report {

TxRacineFigee::TxRacineFigee(const QString& nom, const QStringList& noms, const TxValeurs& valeurs,
                             const QVector<TxSorteChamp>& sortes)
    : FNom(nom), FNoms(noms), FValeurs(valeurs), FSortes(sortes)
{
    // Pads a short list with empty texts and cuts a long one, so an index from Position is valid
    // here.
    FValeurs.resize(FNoms.size(), TxValeur::DeTexte(QString()));
}

void TxRacineFigee::PoserOctets(const QString& champ, const QByteArray& octets)
{
    FOctets.insert(SansAccents(Rogner(champ)), octets);
}

int32_t TxRacineFigee::Position(const QString& champ) const
{
    const QString c = Rogner(champ);
    for (qsizetype i = 0; i < FNoms.size(); ++i)
        if (MemeTexteSansAccents(FNoms[i], c))
            return int32_t(i);
    return -1;
}

TxValeur TxRacineFigee::Valeur(const QString& champ)
{
    const int32_t k = Position(champ);
    if (k < 0)
        throw ExReport(Format(Traduire(QStringLiteral("Champ %s inconnu dans %s")), {champ, FNom}));
    return FValeurs[k];
}

TxSorteChamp TxRacineFigee::SorteChamp(const QString& champ)
{
    // Kinds are not padded, hence the second bound.
    const int32_t k = Position(champ);
    return k >= 0 && k < FSortes.size() ? FSortes[k] : scInconnue;
}

QByteArray TxRacineFigee::Octets(const QString& champ) { return FOctets.value(SansAccents(Rogner(champ))); }

} // namespace zov::report
