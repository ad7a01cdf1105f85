#pragma once
// Cursors over in-memory tables, and one-record roots of declared values.
// A list holds row numbers only and shares its table: a list opened before
// its table was replaced keeps reading the rows it was opened on.
#include "report/language/Interfaces.h"
#include "report/sources/TableMemoire.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <memory>

namespace zov::report {

using PxTableMemoire = std::shared_ptr<TxTableMemoire>;

class TxListeMemoire : public IxListe, public IxListeOctets, public IxListeSortes, public IxListeRequete {
public:
    // Those rows, in that order, not sorted yet. A segment that is no column
    // raises ExReport.
    TxListeMemoire(PxTableMemoire table, QVector<int32_t> lignes, const QStringList& segments);
    // No row, no column: every field reads as the empty text.
    static std::shared_ptr<TxListeMemoire> CreerVide(const QString& table);

    // By the segments, downwards where asked; equal keys keep table order.
    void Trier(const QVector<bool>& descendants = {});
    void Decrire(const QString& requete) { FRequete = requete; }

    const PxTableMemoire& TableMemoire() const { return FTable; }
    const QStringList& Segments() const { return FSegments; }
    const QVector<int32_t>& Rangs() const { return FLignes; }

    QString Table() override;
    QStringList Champs() override;
    int32_t Nombre() override;
    bool Fin() override;
    bool Debut() override;
    void Premier() override;
    void Dernier() override;
    void Suivant() override;
    void Precedent() override;
    void Lit(const TxValeurs& cles) override;
    void LitSupEgal(const TxValeurs& cles) override;
    TxValeur Valeur(const QString& champ) override;
    bool ChampExiste(const QString& champ) override;
    int32_t Signet() override;
    void AllerAuSignet(int32_t signet) override;

    QByteArray Octets(const QString& champ) override;
    TxSorteChamp SorteChamp(const QString& champ) override;
    QString Requete() override { return FRequete; }

    IxListeOctets* EnListeOctets() override { return this; }
    IxListeSortes* EnListeSortes() override { return this; }
    IxListeRequete* EnListeRequete() override { return this; }

private:
    bool HorsLignes() const { return FPosition < 0 || FPosition >= FLignes.size(); }
    void VerifierCles(const char* operation, const TxValeurs& cles) const;
    int32_t ComparerLigne(int32_t ligne, const TxValeurs& cles) const;

    PxTableMemoire FTable;
    QVector<int32_t> FLignes;
    QStringList FSegments;
    QVector<int32_t> FColonnes; // of the segments
    int32_t FPosition = -1;
    QString FRequete;
    bool FVide = false;
};

class TxRacineMemoire : public IxListe, public IxListeOctets {
public:
    // Missing values are empty texts, extra ones dropped. Raises ExReport for
    // a blank name, no field or a blank field name.
    TxRacineMemoire(const QString& nom, const QStringList& champs, const TxValeurs& valeurs,
                    const QString& dossierFichiers = {});

    QString Table() override { return FNom; }
    QStringList Champs() override { return FChamps; }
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
    bool ChampExiste(const QString& champ) override;
    int32_t Signet() override { return 0; }
    void AllerAuSignet(int32_t) override {}

    QByteArray Octets(const QString& champ) override;
    IxListeOctets* EnListeOctets() override { return this; }

private:
    int32_t Indice(const QString& champ) const;

    QString FNom;
    QStringList FChamps;
    TxValeurs FValeurs;
    QString FDossier;
};

} // namespace zov::report
