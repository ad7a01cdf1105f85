#pragma once
// The report list over a database query read whole into memory: every row
// is fetched when the query opens, so the count is exact and the cursor
// moves freely; values are converted only when a field is read.
#include "core/Connexion.h"
#include "report/language/Interfaces.h"
#include "report/language/Valeur.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>

#include <cstdint>
#include <memory>

namespace zov::report {

// One column of a fetched result.
struct TxColonneFD {
    QString Nom;
    fb::TypeChamp Type = fb::tyAutre;
    int SousType = 0; // of a BLOB: 1 for text
};

// A query result held in memory: the cells row after row, NULL as an
// invalid QVariant. Numbers are doubles, booleans bools, dates and
// timestamps their day counts (DateHeure), times texts "hh:mm:ss", text
// BLOBs texts and other BLOBs bytes.
struct TxResultatFD {
    QString Sql;
    QVariantList Parametres; // the values bound to its "?"
    QVector<TxColonneFD> Colonnes;
    // Rows by blocks of a fixed count: a long result grows without moving
    // what it already holds.
    static constexpr int32_t LignesParBloc = 1024;
    QVector<QVector<QVariant>> Blocs;
    int32_t NbLignes = 0;

    const QVariant& Cellule(int32_t ligne, int colonne) const
    {
        return Blocs[ligne / LignesParBloc][qsizetype(ligne % LignesParBloc) * Colonnes.size() + colonne];
    }
};

// Opens the statement and fetches it into memory. plafond > 0: a result of
// more rows raises the row-limit message ("plus de" the limit). sansValeurs:
// no parameter value is sent (a "?" is the server's to refuse).
std::shared_ptr<TxResultatFD> LireResultat(TxRequete& requete, int32_t plafond = 0, bool sansValeurs = false);

// "Cette édition porterait sur %s lignes…" with the text of the count.
QString MessageVolume(const QString& nombre);

TxSorteChamp SorteDeChamp(const TxColonneFD& colonne);
// The absent value for numbers and booleans, else the empty text.
TxValeur ValeurNulle(const TxColonneFD& colonne);
// A cell as scripts read it: dates as texts "dd/mm/yyyy[ hh:mm:ss]".
TxValeur ValeurDeChamp(const TxColonneFD& colonne, const QVariant& cellule);
// The key a search compares with the column's cells.
QVariant ValeurPourChamp(const TxColonneFD& colonne, const TxValeur& valeur);
// Binds the values to the statement's "?" in order; raises ExReport when
// the counts differ or a list is given.
void LierParametres(TxRequete& requete, const TxValeurs& valeurs, QVariantList* liees = nullptr);
QVariant VariantDeValeur(const TxValeur& valeur);

class TxListeFD : public IxListe, public IxListeSortes, public IxListeOctets, public IxListeRequete {
public:
    TxListeFD(PxSource source, std::shared_ptr<const TxResultatFD> resultat, const QString& table,
              const QStringList& segments);

    QString Table() override { return FTable; }
    QStringList Champs() override { return FNoms; }
    int32_t Nombre() override { return FResultat->NbLignes; }
    bool Fin() override { return HorsLignes(); }
    bool Debut() override { return HorsLignes(); }
    void Premier() override { FPosition = Nombre() > 0 ? 0 : -1; }
    void Dernier() override { FPosition = Nombre() - 1; }
    void Suivant() override
    {
        if (FPosition != Nombre())
            ++FPosition;
    }
    void Precedent() override
    {
        if (FPosition >= 0)
            --FPosition;
    }
    void Lit(const TxValeurs& cles) override;
    void LitSupEgal(const TxValeurs& cles) override;
    TxValeur Valeur(const QString& champ) override;
    bool ChampExiste(const QString& champ) override { return ChampDe(champ) >= 0; }
    int32_t Signet() override { return HorsLignes() ? -1 : FPosition; }
    void AllerAuSignet(int32_t signet) override { FPosition = signet >= 0 && signet < Nombre() ? signet : Nombre(); }

    QByteArray Octets(const QString& champ) override;
    TxSorteChamp SorteChamp(const QString& champ) override;
    QString Requete() override;

    IxListeOctets* EnListeOctets() override { return this; }
    IxListeSortes* EnListeSortes() override { return this; }
    IxListeRequete* EnListeRequete() override { return this; }

    const QStringList& Segments() const { return FSegments; }

private:
    bool HorsLignes() const { return FPosition < 0 || FPosition >= FResultat->NbLignes; }
    int ChampDe(const QString& champ) const;
    QString NomPourMessage() const;
    void VerifierCles(const TxValeurs& cles, const QString& operation) const;

    PxSource FSource; // keeps the source, its connection and transaction alive
    std::shared_ptr<const TxResultatFD> FResultat;
    QString FTable;
    QStringList FSegments;
    QVector<int> FColonnesSegments;
    QStringList FNoms;
    QHash<QString, int> FChamps;
    mutable QHash<QString, int> FParNomDonne; // names as the script writes them
    int32_t FPosition = -1;
};

} // namespace zov::report
