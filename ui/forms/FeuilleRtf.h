#pragma once
// The formatted designations of the document-lines sheet: the in-place rich
// editor, the renderer that measures and draws every RTF designation of a
// sheet, and the small text palette shown over the editor.
//
// Qt forms:
// - TxRichCellule is a frameless QTextEdit without scroll bars that wraps at
//   its width and never inserts Return or Tab (the sheet's keys decide);
//   its background is the one of the line it edits;
// - the renderer lays out a QTextDocument: the height is the layout's at a
//   text width, capped at 20,000 px; drawing is the layout painted clipped
//   to the cell, text without a colour of its own in the theme's text
//   colour. Parsed documents are kept by RTF text (a bounded cache), so a
//   repaint does not read the same RTF again;
// - TxPaletteTexte is a small self-painting QWidget; its tool hint is the
//   widget's tooltip.
#include "ui/foundation/TexteRiche.h"
#include "ui/foundation/Theme.h"

#include <QHash>
#include <QImage>
#include <QStringList>
#include <QTextEdit>
#include <QVector>

#include <array>
#include <functional>
#include <memory>

class QPainter;
class QTextDocument;

namespace zov {

enum TxOutilFeuille { ofGras, ofItalique, ofSouligne, ofPuces, ofPolice, ofTaille, ofCouleur };
inline constexpr int NbOutilsFeuille = 7;

// The choices of the font, size and colour tools.
const QStringList& TablePolices();
const QVector<int>& TableTailles();
const QVector<TxCouleurTexte>& TableCouleurs();

// The in-place editor of a designation.
class TxRichCellule : public QTextEdit {
    Q_OBJECT
public:
    explicit TxRichCellule(QWidget* parent = nullptr);
    // The background of the line being edited.
    void PoserFond(TColor fond);

protected:
    bool focusNextPrevChild(bool suivant) override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

// Measures and draws RTF designations for one sheet.
class TxRenduRtf {
public:
    TxRenduRtf();
    ~TxRenduRtf();
    // Every layout height is cut at this many pixels.
    static constexpr int HauteurMax = 20000;

    // The height of the whole text laid out that wide at that DPI; 0 for a
    // width of 0 or less or an empty text.
    int HauteurFormatee(const QString& rtf, int largeur, int dpi);
    // The whole text laid out in r, clipped to it; nothing for an empty r.
    void DessinerFormate(QPainter& p, const QString& rtf, const QRect& r, int dpi);
    // The plain text, without trailing blanks and line breaks; a text that
    // is not RTF is given back unchanged.
    QString TexteDe(const QString& rtf);
    // The parsed document of a text (cached); never null.
    QTextDocument* Document(const QString& rtf, int dpi);
    int NbLectures() const { return FNbLectures; }

private:
    void Preparer(int dpi);
    QHash<QString, std::shared_ptr<QTextDocument>> FCache;
    QImage FSupport; // the paint device that gives the layout its DPI
    int FDpi = 0;
    TColor FTexte = clNone;
    QString FPolice;
    int FTaille = 0;
    int FNbLectures = 0;
};

using TxEvtOutil = std::function<void(QObject* sender, TxOutilFeuille outil, const QRect& rectEcran)>;

// The floating palette of text tools.
class TxPaletteTexte : public QWidget {
    Q_OBJECT
public:
    explicit TxPaletteTexte(QWidget* parent = nullptr);

    // The palette's size at 96 dpi.
    static int LargeurDessin() { return 204; }
    static int HauteurDessin() { return 30; }

    void PoserEnfonce(TxOutilFeuille outil, bool valeur);
    bool Enfonce(TxOutilFeuille outil) const { return FEnfonce[size_t(outil)]; }
    QRect RectOutil(TxOutilFeuille outil) const;
    // The tool under a client point; false when none.
    bool OutilSous(const QPoint& p, TxOutilFeuille& outil) const;
    int Survol() const { return FSurvol; }
    int NbPeintures() const { return FNbPeintures; }

    static QString NomOutil(TxOutilFeuille outil);
    // The translated name of a text colour; above 7, "Marine".
    static QString NomCouleurTexte(int index);

    TxEvtOutil OnOutil;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    int E(int v) const;
    std::array<bool, NbOutilsFeuille> FEnfonce{};
    int FSurvol = -1;
    int FNbPeintures = 0;
};

} // namespace zov
