#pragma once
// The old product's Access databases, read safely: the run's folders are
// checked, every .mdb is copied to the work folder and proved identical to
// its original, every table of the copies is listed with its row count, and
// every read of the run goes to the copies, read only, through typed readers
// that check at the end that a controlled table was read to its last row.
// The old folders are never written.
#include "migration/Commun.h"
#include "platform/mdb/BaseAccess.h"
#include "platform/mdb/RequeteAccess.h"
#include "platform/rtl/DateHeure.h"

#include <QMap>
#include <QVariant>

#include <memory>

namespace zov {

struct TxTableSource {
    QString Base;  // file name as on disk; "FINANCE.mdb" for the financial one
    QString Table;
    int64_t Lignes = 0;
    QString Statut; // what the steps did, joined by " ; "
    bool Reprise = false;
};

class TxSource;

// A forward-only, typed reader over one query. Column names are matched
// ignoring case; an absent column reads as empty, never raises.
class TxLecteur {
public:
    TxLecteur(TxSource& source, QString base, QString tableControlee, std::unique_ptr<IxCurseurAccess> curseur);
    ~TxLecteur();
    TxLecteur(const TxLecteur&) = delete;
    TxLecteur& operator=(const TxLecteur&) = delete;

    bool Fin() const { return FFin; }
    void Suivant();
    // Checks a controlled reading (EBloquant when it fell short, or a
    // summary line in a tolerant run), then closes the query.
    void Fermer();
    int64_t Nb() const { return FNb; }

    bool A(const QString& nom) const { return Indice(nom) >= 0; }
    bool Nul(const QString& nom) const;
    QStringList Colonnes() const;

    QString S(const QString& nom) const;
    QString T(const QString& nom) const;
    double N(const QString& nom) const;
    int32_t E(const QString& nom) const;
    Monnaie C(const QString& nom) const;
    DateHeure D(const QString& nom) const;
    bool B(const QString& nom) const;
    QString Lisible(const QString& nom) const;
    QString TexteTsv(const QString& nom) const;

private:
    // The cursor's next row; a damaged file refused with what to do.
    bool Avancer();
    int Indice(const QString& nom) const;
    const TxCelluleAccess* Cellule(const QString& nom, TxCategorieAccess& categorie) const;

    TxSource& FSource;
    QString FBase;
    QString FTable;
    std::unique_ptr<IxCurseurAccess> FCurseur;
    bool FFin = true;
    int64_t FNb = 0;
    QVector<TxCategorieAccess> FCategories;
    QHash<QString, int> FParNom;      // upper-cased name to column
    QHash<QString, int> FParOrthographe; // names as spelled, to the same winner
    // Names the step asked for, by the address of their characters: a step
    // reads the same literals row after row. Each name is kept alive here,
    // so an address found in the table always holds that very text.
    static constexpr int NbRapides = 24;
    struct TxRapide {
        const QChar* Adresse = nullptr;
        qsizetype Taille = 0;
        int Indice = -1;
    };
    mutable TxRapide FRapides[NbRapides];
    mutable QString FGardes[NbRapides];
    mutable int FProchain = 0;
};

class TxSource {
public:
    // Opens one copied database; the default reads it with libmdb.
    using TxFabriqueBase = std::function<std::unique_ptr<IxBaseAccess>(const QString& chemin)>;

    explicit TxSource(TxRapport& rapport);
    ~TxSource();
    TxSource(const TxSource&) = delete;
    TxSource& operator=(const TxSource&) = delete;

    // Checks and remembers the folders; EMigration when one is refused.
    void Designer(const QString& gestion, const QString& financier, const QString& travail);
    // Copies and proves every database, then lists their tables.
    void Copier();

    bool AFinancier() const { return !FFinancier.isEmpty(); }
    bool ABase(const QString& base) const;
    bool ATable(const QString& base, const QString& table) const;
    bool AColonne(const QString& base, const QString& table, const QString& colonne);
    QString Biblio() const;
    int64_t Lignes(const QString& base, const QString& table) const;

    // A reader over the query on that database; a non-empty table names
    // the table whose reading Fermer() checks to its last row.
    std::unique_ptr<TxLecteur> Lire(const QString& base, const TxRequeteAccess& requete, const QString& tableControlee = {});
    // The first column of the first row; NULL or no row gives 0.
    QVariant Scalaire(const QString& base, const TxRequeteAccess& requete);
    void Classer(const QString& base, const QString& table, const QString& statut, bool reprise);
    // A table whose reading stopped short: not taken, whatever a step said
    // of it before, and the status says why first.
    void MarquerIncomplete(const QString& base, const QString& table, const QString& statut);
    // Upper-cased column name to its one value (trimmed, empty for NULL), for
    // each column with a single value over a table of two rows or more.
    QMap<QString, QString> ColonnesConstantes(const QString& base, const QString& table);

    const QVector<TxTableSource>& Tables() const { return FTables; }
    const QString& Gestion() const { return FGestion; }
    const QString& DossierGestion() const { return FDossierGestion; }
    const QString& DossierFinancier() const { return FFinancier; }
    const QString& DossierTravail() const { return FTravail; }
    const QString& CopieGestion() const { return FCopieGestion; }
    const QString& CopieFinancier() const { return FCopieFinancier; }
    TxRapport& Rapport() { return FRapport; }

    // A reader that ends short of a table's count writes a notice instead
    // of blocking (demonstration runs).
    bool Tolerant = false;
    TxFabriqueBase FabriqueBase;
    // Called on each copy before it is checked (tests alter it there).
    std::function<void(const QString& copie)> ApresCopie;
    // Called on each table a step looks for or reads (tests list them).
    std::function<void(const QString& base, const QString& table)> OnChercher;

    static inline const QString Financier = QStringLiteral("FINANCE.mdb");

private:
    IxBaseAccess& Connexion(const QString& base);
    void ViderCopies();
    void CopierDossier(const QString& dossier, const QString& copie);
    void ListerBase(const QString& fichier, const QString& nomBase);

    TxRapport& FRapport;
    QString FDossierGestion;
    QString FFinancier;
    QString FTravail;
    QString FCopieGestion;
    QString FCopieFinancier;
    QString FGestion;
    QVector<TxTableSource> FTables;
    QHash<QString, std::shared_ptr<IxBaseAccess>> FConnexions; // upper-cased file name
    QHash<QString, QStringList> FColonnes; // "BASE|TABLE" upper-cased
};

// Upper-cases a to z only (accented letters stay as they are).
QString xMajuscules(const QString& s);

// The file of that name in the folder, its case ignored as the old
// product's Windows names are, spelled as on disk; empty when none.
QString xFichierDuDossier(const QString& dossier, const QString& nom);

} // namespace zov
