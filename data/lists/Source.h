#pragma once
// The data side of every list: one base SELECT and its key field, the
// columns, sorts, column filters, a free SQL condition and the grouping. The
// keys of the matching rows are read first, in the list's order (all at
// once, or the first ones at once and the rest later); the display values
// come by pages of 200 rows read by their keys. The source never holds the
// whole result set.
#include "core/ColonneListe.h"
#include "core/Connexion.h"
#include "core/LitteralSql.h"
#include "core/Types.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zov {

enum TxSensTri { stCroissant, stDecroissant };

struct TxTriListe {
    QString Colonne;
    TxSensTri Sens = stCroissant;
};

// A selection of the list handed to printing and export.
struct TxSelectionListe {
    QString Sql;      // "SELECT * FROM (base) X" with its WHERE part
    QString Criteres; // the condition alone, with "?" markers
    QString OrdreSql; // " ORDER BY ..."
    QVariantList Valeurs;

    // Sql then OrdreSql, the values written in.
    QString Requete() const;
    // The condition with its values written in; "1 = 1" without one.
    QString Condition() const;
};

// One group of a grouped list: the run of rows that share the values of
// the grouping columns down to its level.
struct TxGroupeListe {
    int32_t Niveau = 0;  // 0 for the outermost grouping column
    QString Valeur;      // as displayed; "(vide)" for NULL or blank
    QString Chemin;      // the raw texts of levels 0 to Niveau joined by U+0001
    int32_t Debut = 0;   // first row of the list, from 0
    int32_t Fin = 0;     // last row, inclusive
    int32_t Nb = 0;
    QVector<double> Totaux; // one sum per column of ColonnesTotalisables
};

inline constexpr QChar SeparateurCheminGroupe = u'\u0001';

class IxLectureFond;

// One result column of an arbitrary SELECT.
struct TxColonneDecrite {
    QString Nom;
    TxTypeColonne TypeColonne = tcTexte;
    int32_t Largeur = 0;
    bool EstEntier = false;
};

// The list holds more rows than PlafondLignesListe.
class EZovPlafond : public EZov {
public:
    using EZov::EZov;
};

// The most keys a source may hold (tests lower it).
extern int32_t PlafondLignesListe;

inline constexpr int TaillePageListe = 200;
// The keys in runs of taille, the last one filled up with its own last key
// (a repeated key adds no row): every run fits one statement.
QVector<QVariantList> LotsDeCles(const QVariantList& cles, int taille);
// "SELECT cle, colonnes FROM (base) X WHERE cle IN (?, …)". Firebird 3
// weighs every row against every value of an IN list, so that one list of
// a whole page costs the square of its keys: the statement takes a run of
// a few keys, and a page is read run after run through it.
QString SqlPageListe(const QString& base, const QString& cle, const QStringList& colonnes);

// The kind and default width of a result column.
TxTypeColonne TypeColonneDuChamp(const fb::Champ& champ, int32_t& largeur);
// The columns of a SELECT, read in a read-only transaction on the current
// connection; false with the engine's message (or "no column") on failure,
// and nomsEnDouble true when the engine refused two columns named alike.
bool DecrireColonnes(const QString& sql, QVector<TxColonneDecrite>& colonnes, QString& message,
                     bool* nomsEnDouble = nullptr);
// The display text of a value for a column kind.
QString FormaterValeurListe(const fb::Champ& champ, TxTypeColonne type);

class TxSourceListe {
public:
    TxSourceListe(const QString& sqlBase, const QString& champCle);
    ~TxSourceListe();
    TxSourceListe(const TxSourceListe&) = delete;
    TxSourceListe& operator=(const TxSourceListe&) = delete;

    const QString& SqlBase() const { return FSqlBase; }
    void DefinirSqlBase(const QString& sql) { FSqlBase = sql; }
    // A lighter SELECT with the same key and only the light columns.
    const QString& SqlCles() const { return FSqlCles; }
    void DefinirSqlCles(const QString& sql) { FSqlCles = sql; }
    // The totals' own SELECT: over the rows a filter on one of `filtres`
    // keeps, each of `totaux` adds up to the list's total (its rows need not
    // be the list's). The totals read it whenever every filter is on those
    // columns, every totalled column among `totaux` and no free condition
    // set, the full SELECT otherwise; `sansFiltre`, when given, instead of it
    // while nothing filters the list (its sums, the list's whole totals).
    void DefinirSqlTotaux(const QString& sql, const QStringList& filtres, const QStringList& totaux,
                          const QString& sansFiltre = {});
    const QString& ChampCle() const { return FChampCle; }
    // The free SQL condition over the base query's columns.
    const QString& Requete() const { return FRequete; }
    void DefinirRequete(const QString& requete) { FRequete = requete; }
    // Called first thing in the destructor.
    std::function<void(TxSourceListe&)> AvantLiberation;
    // A base query typed by a user: every read (keys, pages, totals,
    // groups) runs in a read-only transaction, never in the caller's.
    void DefinirLectureSeule(bool v) { FLectureSeule = v; }
    bool LectureSeule() const { return FLectureSeule; }
    // A statement that may take any time, even for one page: its keys and
    // its pages are read by background readers whenever the source is used
    // on the main thread outside a transaction, whatever LectureFondActive
    // says. A row whose page is still coming has no value meanwhile.
    void DefinirToutEnFond(bool v) { FToutEnFond = v; }
    bool ToutEnFond() const { return FToutEnFond; }

    // --- Columns (owned by the source, in display order)
    const std::vector<std::unique_ptr<TxColonneListe>>& Colonnes() const { return FColonnes; }
    TxColonneListe* AjouterColonne(std::unique_ptr<TxColonneListe> colonne);
    TxColonneListe* AjouterColonne(const QString& nom, const QString& titre, TxTypeColonne type, int32_t largeur);
    TxColonneListe* Colonne(const QString& nom) const;
    // Every column removed (a list screen declares them again); the rows
    // read so far are forgotten with them.
    void ViderColonnes();
    int IndexColonne(const QString& nom) const;
    void DeplacerColonne(int de, int vers);
    QVector<TxColonneListe*> ColonnesVisibles() const;
    int NbColonnesVisibles() const;
    TxColonneListe* ColonneVisible(int index) const;
    void DefinirColonnesUniques(const QStringList& noms);
    void DefinirColonnesLegeres(const QStringList& noms);
    // Hidden columns whose values come with every page too; a change clears
    // the value cache.
    void DefinirColonnesLues(const QStringList& noms);
    QVector<TxColonneListe*> ColonnesChargees() const;
    int IndexColonneChargee(const QString& nom) const;

    // --- Sorts and grouping
    void DefinirTri(const QVector<TxTriListe>& tris) { FTris = tris; }
    const QVector<TxTriListe>& Tris() const { return FTris; }
    // The header click; with ajouter, cycles ascending, descending, unsorted.
    void BasculerTri(const QString& colonne, bool ajouter);
    int NbTris() const { return int(FTris.size()); }
    bool SensTri(const QString& colonne, TxSensTri& sens, int& rang) const;
    void DefinirRegroupement(const QStringList& colonnes);
    const QStringList& Regroupement() const { return FRegroupement; }
    bool EstRegroupee(const QString& colonne) const;

    // --- SQL parts
    QString Criteres(QVariantList& valeurs) const;
    QString ClauseWhere(QVariantList& valeurs) const;
    QString ClauseOrderBy() const;
    // The key query and its values.
    QString RequeteCles(QVariantList& valeurs) const;
    // The totals' query of the visible totalled columns and its values.
    QString RequeteTotaux(QVariantList& valeurs) const;
    TxSelectionListe Selection(const QStringList& cles) const;
    // Whether the list as its conditions stand has a row, read in a
    // read-only transaction of its own.
    bool ALignes() const;
    // Checks a candidate free condition (count of the base query's rows
    // that meet it) without changing the source; never raises for the
    // database: a refusal is said in message by the engine's codes
    // (TraduireErreurRequete), the raw text goes to the error log.
    bool EssayerRequete(const QString& texte, int& nbLignes, QString& message) const;

    // --- Reading
    void Recharger(int premieres = 0);
    // Every key on a background reader when LectureFondActive, premieres
    // above 0, on the main thread, not grouped and outside a transaction;
    // otherwise Recharger (the row ceiling then shows instead of raising).
    void RechargerEnFond(int premieres = 0);
    // Takes the keys read since the last call; true while more may come.
    bool LireSuite(int millisecondes);
    // Waits at most that long for the background reader's first keys, up
    // to that number (all of them when fewer): a list that answers at once
    // shows its rows on its first paint.
    void AttendrePremieresCles(int nombre, int millisecondes);
    // A page read by a background reader (ToutEnFond) is under way.
    bool PageEnCours() const { return FPageFond != nullptr; }
    // The row's page is being read, or waits for the read before it.
    bool PageEnAttente(int ligne) const;
    // Takes the page that arrived, and starts the next one asked for; true
    // when one arrived. A failed page leaves its message in ErreurPage.
    bool PrendrePage();
    const QString& ErreurPage() const { return FErreurPage; }
    // Counts the background statements started (keys and pages): a watcher
    // of their time sees a new one begin.
    int NumeroLectureFond() const { return FNumeroFond; }
    // Stops a running page read; the page is asked again when next shown.
    void AbandonnerPage();
    void TerminerLecture();
    bool LectureEnCours() const { return FLecture != nullptr || FFond != nullptr; }
    bool LectureEnFond() const { return FFond != nullptr; }
    int NbLignesLues() const { return FNbCles; }
    int NbLignes();
    void Vider();
    void InvaliderDonnees();
    bool Charge() const { return FCharge; }
    int Generation() const { return FGeneration; }
    const QString& ErreurLecture() const { return FErreurLecture; }
    bool PlafondDepasse() const { return FPlafondDepasse; }
    bool CleTexte() const { return FCleTexte; }
    // A reading that failed outside the source (its SQL refused while
    // reading at once): the rows forgotten, the message shown as the list's.
    void PoserErreurLecture(const QString& message);
    // The server did not answer the reading: the rows forgotten, the list
    // says so (TexteListeSansServeur) instead of showing none, until it is
    // read again. A background read with no news for longer than the
    // bound of the windows (TxConnexion::BorneReponse) means a server that
    // hangs: it is given up so, and the program's connection marked lost.
    bool ServeurAbsent() const { return FServeurAbsent; }
    void PoserServeurAbsent();

    // --- Totals, groups and distinct values
    // The visible totalled columns, in list order.
    QVector<TxColonneListe*> ColonnesTotalisables() const;
    // On a background reader when it may, else at once.
    void DemanderTotaux();
    bool TotauxPrets() const { return FTotauxCalcules; }
    bool TotauxEnCours() const { return FTotauxFond != nullptr; }
    // True once the background totals arrived (and are taken).
    bool PrendreTotaux();
    // Computes the totals first when needed; 0 without a total.
    double Total(const QString& colonne);
    int NbGroupes();
    // An empty group out of range.
    TxGroupeListe Groupe(int index);
    // At most max distinct display values of a column over the whole base
    // query, in the database's order; never raises.
    QStringList ValeursDistinctes(const QString& colonne, int max);

    // --- Rows
    QString Cle(int ligne);
    QString Valeur(int ligne, int colonneChargee);
    QString Valeur(int ligne, const QString& colonne);
    int IndexDeCleLue(const QString& cle, int depuis = 0) const;
    int IndexDeCle(const QString& cle);
    int NbClesDupliquees();

private:
    QString SqlDeLecture() const;
    QString ClauseFrom(const QString& requete) const;
    QStringList SousRequetesMots() const;
    bool EstLegere(const QString& nom) const;
    // True when a read may run in the caller's transaction.
    bool RejointAppelant() const { return FRequete.trimmed().isEmpty() && !FLectureSeule; }
    // The name to write in SQL for a sort or grouping name: a column's own
    // name, the key field, or empty for anything else.
    QString NomSql(const QString& nom) const;
    QString SqlDeLecturePour(const QVector<TxColonneListe*>& colonnes) const;
    void LireTotaux();
    void OublierTotaux();
    void AbandonnerTotaux();
    void AbandonnerFond();
    // Takes the background keys; garderFin leaves the end (and a failure)
    // to the next call.
    bool PrendreClesFond(bool garderFin = false);
    void ChargerGroupes();
    void LireCles(int limite, int budgetMs);
    void FermerLecture();
    void SignalerPlafond(const QString& message);
    void ChargerPage(int page);
    bool LancerPage(int page);
    void FermerPages();

    QString FSqlBase;
    QString FSqlCles;
    QStringList FColonnesLegeres;
    QString FSqlTotaux;
    QString FSqlTotauxSansFiltre;
    QStringList FFiltresTotaux;
    QStringList FColonnesTotaux;
    QString FChampCle;
    QString FRequete;
    bool FLectureSeule = false;
    std::vector<std::unique_ptr<TxColonneListe>> FColonnes;
    QVector<TxTriListe> FTris;
    QVector<QString> FCles;
    QVector<qint64> FClesNum;
    int FNbCles = 0;
    bool FCleTexte = true;
    QHash<QString, QStringList> FCache;
    QSet<int> FPagesChargees;
    bool FCharge = false;
    QStringList FRegroupement;
    bool FGroupesCharges = false;
    int FGeneration = 0;
    QStringList FColonnesLues;
    QStringList FColonnesUniques;
    std::unique_ptr<TxRequete> FLecture;
    std::unique_ptr<fb::Transaction> FLectureTx;
    // The page query, prepared once and kept by the attachment for the next
    // source of the same text, in a read-only transaction of its own (read
    // committed: each page sees the latest data).
    TxConnexion* FPagesConnexion = nullptr;
    int FPagesGeneration = 0;
    std::unique_ptr<fb::Transaction> FPagesTx;
    std::unique_ptr<TxRequete> FPageRequete;
    QString FErreurLecture;
    bool FPlafondDepasse = false;
    bool FServeurAbsent = false;
    // Since the last background read began or brought something.
    QElapsedTimer FNouvelles;
    bool FondSansNouvelles() const;
    // A reading met the server that does not answer: said, and the
    // program's connection marked lost.
    void ServeurSansReponse();
    std::shared_ptr<IxLectureFond> FFond;
    bool FToutEnFond = false;
    // The page on a background reader (-1: none), the next ones asked for.
    std::shared_ptr<IxLectureFond> FPageFond;
    int FPageLue = -1;
    int FNbPageLue = 0;
    QVector<int> FPagesDemandees;
    QString FErreurPage;
    int FNumeroFond = 0;
    QHash<QString, double> FTotaux; // by upper-cased column name
    bool FTotauxCalcules = false;
    std::shared_ptr<IxLectureFond> FTotauxFond;
    QStringList FNomsTotauxFond;
    QVector<TxGroupeListe> FGroupes;
};

} // namespace zov
