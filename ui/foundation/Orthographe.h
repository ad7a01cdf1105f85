#pragma once
// Spell checking of notes and formatted texts, in the language of the
// interface, with hunspell on the system's dictionaries (Debian's
// hunspell-fr for French). Misspelt words get a red squiggle drawn by a
// QSyntaxHighlighter on the editor's document; TxMenuOrthographe puts the
// suggestions for the word under the mouse or the caret at the top of a
// field's context menu.
//
// The checker follows LangueCourante: "fr" checks in the user's own French
// locale when it has a dictionary (fr-BE before fr-FR), else in fr-FR. Words
// added go to the user's words file (kept between runs) and into the
// checker; words ignored are ignored for the rest of the process. Without a
// dictionary every operation silently does nothing. Main thread only.
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

class QAction;
class QMenu;
class QTextEdit;

namespace zov {

struct TxFaute {
    int Debut = 0; // in UTF-16 code units of the checked text
    int Longueur = 0;
    QString Mot;
};

// A dictionary for the BCP-47 tag ("fr-FR" is fr_FR.aff and fr_FR.dic).
bool LangueSupportee(const QString& tag);
// The tag to check an interface language in; empty when none has a
// dictionary.
QString ChoisirLangueOrthographe(const QString& code);
// The candidates in their order, before the dictionary test.
QStringList CandidatsLangue(const QString& code, const QString& localeUtilisateur);

bool OrthographeDisponible();
// The tag the checker was made for, empty without one.
QString LangueOrthographe();
QVector<TxFaute> Fautes(const QString& texte);
QStringList Suggestions(const QString& mot, int max);
void AjouterAuDictionnaire(const QString& mot);
void IgnorerMot(const QString& mot);

// Test seams: the folders searched for dictionaries (empty: the system's),
// the user's words file (empty: under the per-user settings folder), and
// the user locale name (empty: QLocale::system()). Each drops the checker.
void DefinirDossiersDictionnaires(const QStringList& dossiers);
void DefinirFichierMotsPerso(const QString& chemin);
void DefinirLocaleUtilisateur(const QString& nom);
QString FichierMotsPerso();

// Editors. A read-only editor is never checked.
void ActiverOrthographe(QTextEdit* editeur);
void DesactiverOrthographe(QTextEdit* editeur);
bool OrthographeActive(const QTextEdit* editeur);
// The squiggles again, after a word was added or ignored.
void RelancerOrthographe(QTextEdit* editeur);
// The editor's whole text, one character per document position.
QString TexteRiche(const QTextEdit* editeur);
bool FauteAuRang(const QTextEdit* editeur, int rang, TxFaute& faute);
// A point in the editor's viewport coordinates.
bool FauteAuPoint(const QTextEdit* editeur, const QPoint& point, TxFaute& faute);
// Refused (false) when the text at the misspelling is no longer its word;
// the replacement can be undone.
bool RemplacerFaute(QTextEdit* editeur, const TxFaute& faute, const QString& nouveau);

// The suggestion items of one context menu.
class TxMenuOrthographe : public QObject {
    Q_OBJECT
public:
    explicit TxMenuOrthographe(QObject* parent = nullptr);
    ~TxMenuOrthographe() override;

    static constexpr int MaxSuggestions = 6;

    // The items inserted that still exist.
    QVector<QAction*> Entrees() const;
    const TxFaute& Faute() const { return FFaute; }

    void Retirer();
    bool PoserAuRang(QMenu* menu, QTextEdit* riche, int rang);
    bool Poser(QMenu* menu, QTextEdit* riche, const QPoint& pointEcran);

private:
    void Inserer(QMenu* menu);
    QVector<QPointer<QAction>> FEntrees;
    QPointer<QTextEdit> FFenetre;
    TxFaute FFaute;
};

} // namespace zov
