#pragma once
// TZov_TexteRiche: the titled input box holding a formatted text, with a
// toolbar of ten tools painted inside the box above the text (bold, italic,
// underline, three alignments, bullets, font, size, colour), a themed scroll
// bar and a themed context menu with spelling suggestions. Its value goes
// out and in as RTF (core/Rtf) through Rtf, or as plain text through Texte.
//
// Qt forms: the editor is a QTextEdit (Ctrl + wheel swallowed); a QTextEdit
// always exists, so RTF written before the field shows is loaded at once,
// and Rtf read before any edit gives back the text as written.
#include "ui/foundation/Controles.h"

#include <QTextEdit>

#include <array>

class QMenu;

namespace zov {

class TZov_Barre;
class TxMenuOrthographe;

enum class TxOutilTexte { otGras, otItalique, otSouligne, otGauche, otCentre, otDroite, otPuces, otPolice, otTaille, otCouleur };
inline constexpr int NbOutilsTexte = 10;

struct TxCouleurTexte {
    QString Nom;
    TColor Couleur;
};
// The eight colours offered, in their order.
const QVector<TxCouleurTexte>& CouleursTexte();
// The faces of the font menu and the sizes of the size menu.
const QStringList& PolicesTexte();
const QVector<int>& TaillesTexte();

class TxRicheCorrige : public QTextEdit {
    Q_OBJECT
public:
    explicit TxRicheCorrige(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* e) override;
};

class TZov_TexteRiche : public TZov_ChampBase {
    Q_OBJECT
public:
    explicit TZov_TexteRiche(QWidget* parent = nullptr);

    // (n × 18 + 80) at 96 dpi, n at least 1: 188 px for 6 lines.
    static int HauteurPour(int nbLignes, int ppp);

    TxRicheCorrige* Rich() const { return FRich; }
    TZov_Barre* Barre() const { return FBarre; }
    QString Rtf() const;
    // Fires no OnChange.
    void SetRtf(const QString& v);
    QString Texte() const;
    void SetTexte(const QString& v);
    void Appliquer(TxOutilTexte outil, const QString& valeur = {});

    QRect RectOutil(TxOutilTexte outil) const;
    // -1 when no tool holds the point.
    int OutilAuPoint(const QPoint& p) const;
    bool Enfonce(TxOutilTexte outil) const { return FEnfonce[size_t(outil)]; }
    int Survol() const { return FSurvol; }
    static QString BulleOutil(TxOutilTexte outil);
    QMenu* MenuEdition() const { return FMenuEdition; }
    QMenu* MenuPolice() const { return FMenuPolice; }
    QMenu* MenuTaille() const { return FMenuTaille; }
    QMenu* MenuCouleur() const { return FMenuCouleur; }
    TxMenuOrthographe* MenuOrthographe() const { return FOrtho; }
    // The edit menu prepared for an opening at that screen point (made on
    // first use), as the context menu does it.
    QMenu* PreparerMenuContextuel(const QPoint& pointEcran);

    void Focaliser() override;
    bool EstVide() const override;
    void MajTheme() override;

protected:
    void PlacerEditeur() override;
    void DessinerInterieur(QPainter& p, const QRect& boite) override;
    void AppliquerLectureSeule() override;
    int HauteurBoite() const override;
    bool eventFilter(QObject* objet, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void FaireMenus();
    void MajOutils();
    void MajBarreRiche();
    void Changement();
    bool SelectionA(const std::function<bool(const QTextCharFormat&)>& test) const;
    TxRicheCorrige* FRich = nullptr;
    TxMenuOrthographe* FOrtho = nullptr;
    TZov_Barre* FBarre = nullptr;
    bool FEnBarre = false;
    QString FRtfEcrit; // the RTF last written, given back while nothing changed
    int FSurvol = -1;
    std::array<bool, NbOutilsTexte> FEnfonce{};
    bool FEnMaj = false;
    int FRevision = -1;
    QMenu *FMenuPolice = nullptr, *FMenuTaille = nullptr, *FMenuCouleur = nullptr, *FMenuEdition = nullptr;
};

} // namespace zov
