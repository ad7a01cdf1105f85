#pragma once
// Multi-line text: TZov_Memo, the titled input box holding a TxNoteCorrigee
// (a plain-text QTextEdit with spell checking, a grey placeholder, the theme's
// background, a themed scroll bar and a themed context menu with spelling
// suggestions); and the functions that move RTF in and out of any rich
// editor while keeping text colours in step with the colour theme.
//
// Qt forms: the note is a QTextEdit taking plain text only; Ctrl + wheel is
// swallowed (no zoom). The window-creation steps of the original (text mode,
// code pages, line-length answer) have no Qt counterpart: a QTextEdit holds
// any text and any length.
#include "ui/foundation/Controles.h"
#include "ui/foundation/Theme.h"

#include <QPointer>
#include <QStringList>
#include <QTextEdit>

class QMenu;

namespace zov {

class TZov_Barre;
class TxMenuOrthographe;

// ----- RTF and theme colours ------------------------------------------------------

// "\red%d\green%d\blue%d": one entry of an RTF colour table.
QString CouleurRtf(TColor couleur);
// Every "\cf<index>" not followed by another digit becomes "\cf0".
QString CfVersDefaut(const QString& rtf, int index);
// The nine colours that count as a theme's text colour in stored notes.
const QVector<TColor>& CouleursTexteTheme();
// What is loaded into an editor: text written in any theme shows in the
// current theme's text colour.
QString RtfPourAffichage(const QString& rtf);
// What is stored: text in the theme's text colour becomes automatic.
QString RtfPourStockage(const QString& rtf);
// The editor's content as stored RTF.
QString LireRtf(const QTextEdit* editeur);
// RTF is read into the editor; any other text is set as plain text. The
// undo history goes.
void EcrireRtf(QTextEdit* editeur, const QString& texte);
// The text colours offered by the rich-text field: 0 "Noir" ... 7 "Marine".
QString NomCouleurTexte(int index);

// ----- Note ---------------------------------------------------------------------

class TxNoteCorrigee : public QTextEdit {
    Q_OBJECT
public:
    explicit TxNoteCorrigee(QWidget* parent = nullptr);

    void PoserFond(TColor couleur);
    TColor Fond() const { return FFond; }
    void MajOrthographe();
    bool EnInterne() const { return FInterne > 0; }
    // Runs f as an internal update: changes are not the user's.
    template <class F> void EnInterne(F&& f)
    {
        ++FInterne;
        try {
            f();
        } catch (...) {
            --FInterne;
            throw;
        }
        --FInterne;
    }
    const QString& Indication() const { return FIndication; }
    void SetIndication(const QString& v);
    bool Orthographe() const { return FOrthographe; }
    void SetOrthographe(bool v);
    int LongueurMax() const { return FLongueurMax; }
    void SetLongueurMax(int v);
    void SetReadOnly(bool v);

protected:
    void paintEvent(QPaintEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void Couper();
    QString FIndication;
    TColor FFond = clNone;
    int FInterne = 0;
    bool FOrthographe = false;
    int FLongueurMax = 0;
};

class TZov_Memo : public TZov_ChampBase {
    Q_OBJECT
public:
    explicit TZov_Memo(QWidget* parent = nullptr);

    // (n × 18 + 52) at 96 dpi, n at least 1, scaled as a whole.
    static int HauteurPour(int nbLignes, int ppp);

    TxNoteCorrigee* Memo() const { return FMemo; }
    TZov_Barre* Barre() const { return FBarre; }
    bool Orthographe() const;
    void SetOrthographe(bool v);
    bool AvecDefilement() const { return FAvecDefilement; }
    void SetAvecDefilement(bool v);
    const QString& Indication() const { return FIndication; }
    void SetIndication(const QString& v);
    QStringList Lignes() const;
    void SetLignes(const QStringList& v);
    int LongueurMax() const;
    void SetLongueurMax(int v);
    // Line breaks as CR LF.
    QString Texte() const;
    void SetTexte(const QString& v);

    // The context menu, with the suggestions for the misspelling at that
    // character when the note is not read-only; the caller opens it.
    QMenu* MenuNoteAuRang(int rang);
    QMenu* MenuNote() const { return FMenuNote; }
    TxMenuOrthographe* MenuOrthographe() const { return FOrtho; }

    void Focaliser() override;
    bool EstVide() const override;
    void MajTheme() override;

protected:
    void PlacerEditeur() override;
    void AppliquerLectureSeule() override;
    int HauteurBoite() const override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void PreparerMenu();
    void MajBarreMemo();
    void TexteChange();
    TxNoteCorrigee* FMemo = nullptr;
    QString FIndication, FTexteConnu;
    QMenu* FMenuNote = nullptr;
    TxMenuOrthographe* FOrtho = nullptr;
    bool FAvecDefilement = false;
    TZov_Barre* FBarre = nullptr;
    bool FEnBarre = false;
};

// The context menu of an editor, shared by the note and the rich-text
// field: "Couper", "Copier", "Coller", "Tout sélectionner" (tags premierTag
// onward), acting on the editor.
QMenu* CreerMenuEdition(QWidget* proprietaire, QTextEdit* editeur, int premierTag);
// Before each opening: the items enabled as the editor allows them, the
// previous suggestions removed and, unless read-only, the suggestions for the
// misspelling under the screen point (when given) or at the character rang.
void PreparerMenuEdition(QMenu* menu, QTextEdit* editeur, TxMenuOrthographe* ortho, const QPoint* pointEcran, int rang);

} // namespace zov
