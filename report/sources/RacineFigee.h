#pragma once
// A root of exactly one row whose values, field kinds and picture bytes are
// fixed when it is built: the base of every root of the database source.
#include "report/language/Interfaces.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace zov::report {

class TxRacineFigee : public IxListe, public IxListeSortes, public IxListeOctets {
public:
    // One value per name (missing ones are empty texts); missing kinds are
    // scInconnue.
    TxRacineFigee(const QString& nom, const QStringList& noms, const TxValeurs& valeurs,
                  const QVector<TxSorteChamp>& sortes = {});
    // The picture of a field, stored under its folded, trimmed name.
    void PoserOctets(const QString& champ, const QByteArray& octets);

    QString Table() override { return FNom; }
    QStringList Champs() override { return FNoms; }
    int32_t Nombre() override { return 1; }
    bool Fin() override { return false; }
    bool Debut() override { return false; }
    void Premier() override {}
    void Dernier() override {}
    void Suivant() override {}
    void Precedent() override {}
    void Lit(const TxValeurs&) override {}
    void LitSupEgal(const TxValeurs&) override {}
    TxValeur Valeur(const QString& champ) override;
    bool ChampExiste(const QString& champ) override { return Position(champ) >= 0; }
    int32_t Signet() override { return 0; }
    void AllerAuSignet(int32_t) override {}

    TxSorteChamp SorteChamp(const QString& champ) override;
    QByteArray Octets(const QString& champ) override;
    IxListeSortes* EnListeSortes() override { return this; }
    IxListeOctets* EnListeOctets() override { return this; }

private:
    int32_t Position(const QString& champ) const;

    QString FNom;
    QStringList FNoms;
    TxValeurs FValeurs;
    QVector<TxSorteChamp> FSortes;
    QHash<QString, QByteArray> FOctets;
};

} // namespace zov::report
