#pragma once
// Pick dialogs: a search field over a list re-read from the caller's query
// 250 ms after the last keystroke; the row chosen comes back as its id and
// the texts of its columns. Two builders turn the typed text into a search
// through the word index of third parties or articles; when it finds
// nothing, the caller's own LIKE filter runs. Also the currency caption of
// records and the small dialog that changes a record's currency.
//
// Query contract: column 1 is an integer id, the others are read as text and
// trimmed; a parameter F receives "%" + the trimmed text, letters a to z
// upper-cased + "%"; each query orders and limits its own rows.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>

class QTimer;

namespace zov {

struct TxCodeLibelle;
class TxFenetreDialogue;
class TZov_Bouton;
class TZov_Case;
class TZov_ListeDeroulante;
class TZov_Champ;
class TZov_Etiquette;
class TZov_Liste;

struct TxLigneChoix {
    int32_t Id = 0;
    QString Code, Libelle, Detail; // columns 2 to 4, empty when fewer
    QStringList Colonnes;          // every column after the id
    void Vider() { *this = TxLigneChoix(); }
};

// Typed text to a word-search statement; empty: no word search.
using TxSqlSelon = std::function<QString(const QString&)>;

struct TxOptionsChoix {
    QString Indication;      // help under the search field
    QString LibelleCase;     // caption of a check box; empty: none
    bool CaseCochee = false; // in, and out when a row is chosen
    QString LibelleLibre;    // caption of the free-entry button; empty: none
    bool Libre = false;      // out: the free-entry button closed the dialog
    QString TexteLibre;      // out: the trimmed typed text then
    TxSqlSelon SqlSelon;
    // What the empty list says while nothing is typed: where its first row
    // is made (TxReferences::TexteListeVide); a search that finds nothing
    // says so.
    QString TexteVide;
};

// The value bound to F for a typed text.
QString xParametreChoix(const QString& texte);
// The rows the dialog shows for a typed text: the word search first (its
// errors silent), else the caller's query (its errors reach the caller).
QVector<TxLigneChoix> xLignesChoix(const QString& sql, const TxSqlSelon& sqlSelon, const QString& texte);
TxSqlSelon xSqlTiersSelon(const QString& sql, const QString& alias);
TxSqlSelon xSqlArticlesSelon(const QString& sql, const QString& alias);

// Width of the dialog at 96 dpi for these column widths.
int xLargeurChoix(const QVector<int>& largeurs);

// The driver of one open pick dialog (tests and the gallery build it without
// running it).
class TxPiloteChoix : public QObject {
    Q_OBJECT
public:
    TxPiloteChoix(const QString& titre, const QString& sql, const QStringList& entetes, const QVector<int>& largeurs,
                  const QString& texte, const TxOptionsChoix& options);
    ~TxPiloteChoix() override;
    // The innermost pick dialog alive, nullptr when none (tests answer it).
    static TxPiloteChoix* Courant();

    TxFenetreDialogue* Fenetre() const { return FForm; }
    TZov_Champ* Filtre() const { return FFiltre; }
    TZov_Liste* Liste() const { return FListe; }
    TZov_Case* Case() const { return FCase; }
    QTimer* Minuterie() const { return FMinuterie; }
    const QVector<TxLigneChoix>& Lignes() const { return FLignes; }
    const QVector<int>& Largeurs() const { return FLargeurs; }
    // The highlighted row when it lies inside the rows read, else -1.
    int Courante() const;
    // The row read that the typed text names (LigneNommee), else -1.
    int LigneNommeeParLeFiltre() const;

    // Rows read again; the row the typed text names becomes the current one.
    void Rafraichir();
    // A pending search runs now.
    void Vidanger();
    // A pending search runs first; true when several rows answer it, shown
    // for « Choisir » to take the highlighted one.
    bool PlusieursAMontrer();
    // Enter: the pending search runs, then the dialog closes on a row only
    // when the person named it — the typed text names it (the only row, or
    // its exact code), the person moved to it, or the list has the keyboard.
    // Otherwise the list takes the keyboard, filtered on what was typed, for
    // the next Enter; false then.
    bool EntreeChoisit();
    // A click on a column's title: the rows in that column's order (French
    // collation, numbers by value), the other way at a second click.
    void Trier(int colonne);
    int ColonneTri() const { return FTri; }
    bool TriDescendant() const { return FTriDescendant; }
    TZov_Etiquette* Entete(int colonne) const { return FEtisEntete.value(colonne); }
    // What the list says without a row: nothing typed, where the first row
    // is made; a search that finds nothing, that it found nothing.
    QString MessageVide() const;
    // "Choisir", Enter and double-click: closes with OK when a row is
    // highlighted; without a row the dialog stays, the list saying why.
    void Choisir();

protected:
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    TxPiloteChoix* FPrecedent = nullptr;
    TxFenetreDialogue* FForm = nullptr;
    TZov_Champ* FFiltre = nullptr;
    TZov_Bouton* FBtChoisir = nullptr;
    TZov_Liste* FListe = nullptr;
    TZov_Case* FCase = nullptr;
    QString FTexteVide;
    QString FSql;
    TxSqlSelon FSqlSelon;
    QVector<TxLigneChoix> FLignes;
    QStringList FEntetes;
    QVector<int> FLargeurs;
    QVector<int> FLargeursDonnees;
    QVector<TZov_Etiquette*> FEtisEntete;
    int FXEntetes = 30, FYEntetes = 0;
    int FTri = -1;
    bool FTriDescendant = false;
    // The highlighted row is one the person moved to since the last typing.
    bool FDesignee = false;
    QTimer* FMinuterie = nullptr;
    void TrierLignes();
    // The code column whole when the others have room to spare.
    void AjusterLargeurs();
    void PlacerEntetes();
};

bool xChoisir(const QString& titre, const QString& sql, TxLigneChoix& ligne, const QString& texte = {});
bool xChoisirColonnes(const QString& titre, const QString& sql, const QStringList& entetes, const QVector<int>& largeurs,
                      TxLigneChoix& ligne, const QString& texte = {});
// texteVide: what the empty list says while nothing is typed (TxOptionsChoix).
bool xChoisirParmiArticles(const QString& titre, const QString& sql, TxLigneChoix& ligne, const QString& texte,
                           const QString& alias, const QString& texteVide = {});
bool xChoisirParmiArticlesColonnes(const QString& titre, const QString& sql, const QStringList& entetes,
                                   const QVector<int>& largeurs, TxLigneChoix& ligne, const QString& texte,
                                   const QString& alias, const QString& texteVide = {});
bool xChoisirParmiTiers(const QString& titre, const QString& sql, TxLigneChoix& ligne, const QString& texte,
                        const QString& alias, const QString& texteVide = {});
bool xChoisirParmiTiersColonnes(const QString& titre, const QString& sql, const QStringList& entetes,
                                const QVector<int>& largeurs, TxLigneChoix& ligne, const QString& texte,
                                const QString& alias, const QString& texteVide = {});
bool xChoisirAvecOptions(const QString& titre, const QString& sql, const QStringList& entetes, const QVector<int>& largeurs,
                         TxLigneChoix& ligne, const QString& texte, TxOptionsChoix& options);

// The article choosers over the whole catalogue (the record selector under
// "CHOIX.ARTICLES"): the text typed before (a search, or a column filter
// when the chooser's search box is off; parLibelle says it was a label), an
// SQL condition over the alias A, the title (empty: the default). False when
// cancelled. Installed by the catalogue screens; absent: false.
inline std::function<bool(int32_t& id, const QString& texte, const QString& condition, const QString& titre)>
    SurChoisirArticle;
inline std::function<bool(QVector<int32_t>& ids, const QString& texte, const QString& condition, const QString& titre,
                          bool parLibelle)>
    SurChoisirPlusieursArticles;

// Symbol, two blanks and code ("€  EUR"); the trimmed code without symbol.
QString xLibelleDevise(const QString& code);
// True when the user picked another currency; one currency: a message only.
bool xChoisirDeviseFiche(QString& devise);
// The window of that dialog over the currencies, the list set to devise
// (the gallery shows it); the caller frees it.
TxFenetreDialogue* xCreerDialogueDevise(const QVector<TxCodeLibelle>& devises, const QString& devise,
                                        TZov_ListeDeroulante*& liste);

} // namespace zov
