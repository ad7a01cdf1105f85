/*
 * Builds two fixed-size modal dialogs in code: an about window and the system-information window
 * opened from it. CreerPour makes the window, stores the two callbacks, then lets Disposer place
 * the labels, links and buttons from top to bottom while a running y sets the final height.
 * Positions are written for 96 dots per inch and scaled by a density taken once at creation. The
 * rule lines and the brand header are not widgets: paintEvent draws them, using the heights
 * Disposer left in FFilets. Clicks come back through OnClick closures to OuvrirAdresse,
 * OuvrirInformations or the caller's action callback.
 */
#include "ui/foundation/APropos.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "platform/rtl/Signaux.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Marque.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSysInfo>
#include <QUrl>

#include <pwd.h>
#include <unistd.h>

#include <memory>

namespace zov {

namespace {

// Scales a length designed for 96 dots per inch: 12 becomes 15 at 120 and 18 at 144.
int Echelonner(int v, int ppp) { return MulDiv(v, ppp, 96); }

// Sizes are in pixels because the callers have already applied the density; a point size would be
// scaled a second time by Qt. The floor of 1 is there because QFont refuses a pixel size of zero
// or less.
QFont PoliceUi(const QString& face, int pixels, bool gras)
{
    QFont f(face);
    f.setPixelSize(std::max(1, pixels));
    f.setBold(gras);
    return f;
}

} // namespace

// Takes a snapshot by value: a window keeps the colours it was made with, even if the theme
// changes while it is open. Texte2 is not a theme colour but a half-way blend of the normal and
// the faint text.
TxCouleursAPropos CouleursAProposDuTheme()
{
    const TxCouleursTheme& c = Couleurs();
    TxCouleursAPropos r;
    r.Fond = c.Fond;
    r.Carte = c.Surface;
    r.Survol = c.SurfaceSurvol;
    r.Bordure = c.Bordure;
    r.Texte = c.Texte;
    r.Texte2 = Melanger(c.Texte, c.TexteFaible, 0.5f);
    r.Texte3 = c.TexteFaible;
    r.Accent = c.Accent;
    r.Logo = c.Texte;
    r.PoliceUI = Polices().Nom;
    return r;
}

// ===== Button and link ==============================================================

TxBoutonAPropos::TxBoutonAPropos(QWidget* parent, const TxCouleursAPropos& couleurs) : QWidget(parent), FC(couleurs)
{
    // WA_Hover asks Qt to repaint when the pointer enters or leaves; the colour itself follows
    // FSurvol, kept by the two events below.
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover, true);
}

void TxBoutonAPropos::SetTexte(const QString& v)
{
    FTexte = v;
    update();
}

void TxBoutonAPropos::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The whole rectangle is first filled with the window colour, since the corners outside the
    // pill would otherwise show whatever lay behind.
    RemplirRect(p, rect(), FC.Fond);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The half-pixel inset puts the 1 px outline on pixel centres, so it stays sharp under
    // antialiasing and is not cut at the edges. A radius of half the height makes the ends full
    // half circles.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath pilule;
    pilule.addRoundedRect(r, r.height() / 2, r.height() / 2);
    // Pressed wins over hovered, and hovered over idle.
    p.fillPath(pilule, VersQColor(FEnfonce ? FC.Bordure : FSurvol ? FC.Survol : FC.Carte));
    p.setPen(QPen(VersQColor(FC.Bordure), 1));
    p.drawPath(pilule);
    const int ppp = PixelsParPouce(this);
    p.setFont(PoliceUi(FC.PoliceUI, Echelonner(12, ppp), true));
    p.setPen(VersQColor(FC.Texte));
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, FTexte);
}

void TxBoutonAPropos::enterEvent(QEnterEvent*)
{
    FSurvol = true;
    update();
}

// Leaving also drops the press, so a release that comes after it does not count as a click.
void TxBoutonAPropos::leaveEvent(QEvent*)
{
    FSurvol = false;
    FEnfonce = false;
    update();
}

void TxBoutonAPropos::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        FEnfonce = true;
        update();
    }
}

// A click needs a left press that began on this button and a release inside it; dragging out
// before letting go cancels it.
void TxBoutonAPropos::mouseReleaseEvent(QMouseEvent* e)
{
    const bool clic = FEnfonce && rect().contains(e->position().toPoint());
    // The pressed state is cleared before OnClick runs, because the handler may open a modal
    // dialog and not return until it closes; the button would look held down all that time.
    FEnfonce = false;
    update();
    if (clic && OnClick)
        OnClick();
}

TxLienAPropos::TxLienAPropos(QWidget* parent, const TxCouleursAPropos& couleurs, const QFont& police)
    : QWidget(parent), FC(couleurs)
{
    // The font must be set before SetTexte, which measures the text with it.
    setFont(police);
    setCursor(Qt::PointingHandCursor);
    // The link paints no background of its own, so the window's colour shows between the letters.
    setAttribute(Qt::WA_TranslucentBackground, true);
}

// The font is already scaled, so the measured size is in real pixels and must not go through the
// density again. The 2 extra pixels leave a little room for the glyph edges and the underline.
void TxLienAPropos::SetTexte(const QString& v)
{
    FTexte = v;
    const QFontMetrics fm(font());
    resize(fm.horizontalAdvance(v) + 2, fm.height() + 2);
    update();
}

void TxLienAPropos::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QFont f = font();
    // The underline appears only under the pointer. It does not alter the advance widths, so the
    // size set by SetTexte still fits.
    f.setUnderline(FSurvol);
    p.setFont(f);
    p.setPen(VersQColor(FC.Accent));
    p.drawText(QRect(0, 0, width(), height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, FTexte);
}

void TxLienAPropos::enterEvent(QEnterEvent*)
{
    FSurvol = true;
    update();
}

void TxLienAPropos::leaveEvent(QEvent*)
{
    FSurvol = false;
    update();
}

void TxLienAPropos::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && OnClick)
        OnClick();
}

// ===== About window ===================================================================

TxFenetreAPropos::TxFenetreAPropos(QWidget* proprietaire, const TxDonneesAPropos& d, const TxCouleursAPropos& c, int ppp)
    : QDialog(proprietaire), FD(d), FC(c), FPpi(ppp)
{
}

// The one way to make this window, as the constructor is private and leaves it empty. With an
// owner, Qt's parent link deletes the window along with it; without one, the caller must delete
// it.
TxFenetreAPropos* TxFenetreAPropos::CreerPour(QWidget* proprietaire, const TxDonneesAPropos& d,
                                            const TxCouleursAPropos& c, TxSurActionAPropos surAction,
                                            TxSurAdresse surAdresse)
{
    int ppp = proprietaire ? PixelsParPouce(proprietaire) : PixelsParPouce(nullptr);
    // A density of zero or less would collapse the whole layout, so it falls back to 96, which
    // means no scaling.
    if (ppp <= 0)
        ppp = 96;
    auto* f = new TxFenetreAPropos(proprietaire, d, c, ppp);
    f->FSurAction = std::move(surAction);
    f->FSurAdresse = std::move(surAdresse);
    // The face for a product name written as plain text in the header, with the interface font
    // when this one is not installed.
    f->FPoliceMarque = PoliceDisponible(QStringLiteral("Century Gothic")) ? QStringLiteral("Century Gothic") : c.PoliceUI;
    f->Disposer();
    return f;
}

int TxFenetreAPropos::S(int v) const { return Echelonner(v, FPpi); }

// Converts points to 96-dpi pixels, then scales: 9 points give 12 px, and 18 px at 144 dots per
// inch.
QFont TxFenetreAPropos::PolicePoints(int points, bool gras) const
{
    return PoliceUi(FC.PoliceUI, S(MulDiv(points, 96, 72)), gras);
}

// Must run once only: it adds child widgets and appends to FFilets without clearing what is there.
// Optional fields that are empty take their element out, and in several places its space too, so
// later positions must be derived from y and never fixed.
void TxFenetreAPropos::Disposer()
{
    setWindowTitle(Format(Traduire(QStringLiteral("À propos de %s")), {FD.Logiciel}));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, VersQColor(FC.Fond));
    pal.setColor(QPalette::WindowText, VersQColor(FC.Texte));
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(PoliceUi(FC.PoliceUI, S(12), false));
    // The usable width: 24 of margin on each side of 532 make the 580 of the window.
    const int W = 532;
    auto etiquette = [&](const QString& texte, int x, int y, int largeur, int points, bool gras, TColor couleur,
                         int lignes = 1) {
        auto* l = new QLabel(texte, this);
        l->setFont(PolicePoints(points, gras));
        QPalette lp = l->palette();
        lp.setColor(QPalette::WindowText, VersQColor(couleur));
        l->setPalette(lp);
        l->setWordWrap(lignes > 1);
        // Plain text keeps names and addresses given by the caller from being read as markup,
        // which QLabel would otherwise detect by itself.
        l->setTextFormat(Qt::PlainText);
        // On the same top line as the links beside it.
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The height follows the font size and the line count: one line of 10 points gets 10 * 1.7
        // + 4 = 21 units before scaling.
        l->setGeometry(S(x), S(y), S(largeur), S(qRound(points * 1.7 * lignes + 4)));
        return l;
    };
    auto lien = [&](const QString& texte, const QString& adresse, int x, int y) {
        auto* l = new TxLienAPropos(this, FC, PolicePoints(10, false));
        l->SetTexte(texte);
        l->Adresse = adresse;
        l->move(S(x), S(y));
        // The address is captured by value, since the closure outlives this method and its
        // parameters. The same holds for the button closures below.
        l->OnClick = [this, adresse] { OuvrirAdresse(adresse); };
        return l;
    };
    auto bouton = [&](const QString& texte, int x, int y, int largeur, std::function<void()> clic) {
        auto* b = new TxBoutonAPropos(this, FC);
        b->SetTexte(texte);
        b->setGeometry(S(x), S(y), S(largeur), S(30));
        b->OnClick = std::move(clic);
        return b;
    };
    // 1. Header: the version line and the rights line beside the painted wordmark.
    const QDateTime quand = FD.DateVersion.EstVide() ? DateConstruction() : FD.DateVersion.VersDateHeure();
    // An invalid date leaves the date text empty here, and the rights line then falls back to the
    // current year.
    const QDate jour = quand.date();
    const QString date = jour.isValid() ? QStringLiteral("%1 %2 %3").arg(jour.day()).arg(NomMois(jour.month())).arg(jour.year())
                                        : QString();
    etiquette(Format(Traduire(QStringLiteral("Version %s du %s")), {FD.VersionComplete, date}), 88, 50, 468, 10, false,
              FC.Texte2);
    etiquette(Format(Traduire(QStringLiteral("© %d %s. Tous droits réservés.")),
                     {jour.isValid() ? jour.year() : QDate::currentDate().year(), NomEditeur}),
              88, 72, 468, 9, false, FC.Texte3);
    // 2.
    int y = 104;
    // FFilets holds unscaled heights; paintEvent applies S() to them, so scaling here would do it
    // twice.
    FFilets << y;
    // 3. Maker and help.
    y += 12;
    etiquette(Traduire(QStringLiteral("ÉDITEUR ET AIDE")), 24, y, W, 8, true, FC.Texte3);
    y += 20;
    QString editeur = NomEditeur;
    if (!FD.FormeJuridique.isEmpty())
        editeur += QStringLiteral(", ") + FD.FormeJuridique;
    if (!FD.Commune.isEmpty())
        editeur += QStringLiteral(" — ") + FD.Commune;
    etiquette(editeur, 24, y, W, 10, false, FC.Texte);
    y += 22;
    // The site and the support address share one row, in columns at 24 and 274. The row keeps its
    // height even when both are empty.
    if (!FD.Site.isEmpty())
        lien(FD.Site, FD.AdresseSite, 24, y);
    if (!FD.Support.isEmpty())
        lien(FD.Support, QStringLiteral("mailto:") + FD.Support, 274, y);
    if (!FD.Revendeur.isEmpty()) {
        y += 22;
        etiquette(FD.Revendeur, 24, y, W, 10, false, FC.Texte);
    }
    // 4. Buttons.
    y += 28;
    // Each optional button moves x on by its width plus 8. With all three present they start at
    // 24, 222 and 400, and the last ends at 556, level with the right end of the rule lines.
    int x = 24;
    if (!FD.AdresseNouveautes.isEmpty()) {
        const QString adresse = FD.AdresseNouveautes;
        bouton(Traduire(QStringLiteral("Nouveautés de cette version")), x, y, 190, [this, adresse] { OuvrirAdresse(adresse); });
        x += 198;
    }
    if (FD.AvecRapport) {
        bouton(Traduire(QStringLiteral("Rapport pour le support")), x, y, 170, [this] {
            // The callback is tested at click time, so without one the button still shows but does
            // nothing.
            if (FSurAction)
                FSurAction(1);
        });
        x += 178;
    }
    bouton(Traduire(QStringLiteral("Informations système")), x, y, 156, [this] { OuvrirInformations(); });
    y += 44;
    FFilets << y;
    // 5. Terms.
    y += 12;
    etiquette(Traduire(QStringLiteral("MENTIONS")), 24, y, W, 8, true, FC.Texte3);
    y += 20;
    // Without the first link, the second takes its place at the left margin. The row's height is
    // added only when at least one of them exists.
    x = 24;
    if (!FD.AdresseCgv.isEmpty()) {
        lien(Traduire(QStringLiteral("Conditions de vente")), FD.AdresseCgv, x, y);
        x += 160;
    }
    if (!FD.AdresseMentions.isEmpty())
        lien(Traduire(QStringLiteral("Mentions légales")), FD.AdresseMentions, x, y);
    if (!FD.AdresseCgv.isEmpty() || !FD.AdresseMentions.isEmpty())
        y += 24;
    // 6. Credited components.
    if (!FD.Composants.isEmpty()) {
        etiquette(Traduire(QStringLiteral("Composants libres et leurs licences")), 24, y, W, 10, false, FC.Texte3);
        y += 20;
        for (const TxComposantLibre& c : FD.Composants) {
            // A component with an address becomes a link, otherwise a plain label at the same
            // place. The role and licence column starts at 186 and is 532 - 162 = 370 wide, so it
            // also ends at 556.
            if (!c.Adresse.isEmpty())
                lien(c.Nom, c.Adresse, 36, y);
            else
                etiquette(c.Nom, 36, y, 160, 10, false, FC.Texte);
            QString role = c.Role;
            if (!role.isEmpty())
                role += QStringLiteral(" — ");
            etiquette(role + c.Licence, 186, y, W - 162, 10, false, FC.Texte2);
            y += 19;
        }
        y += 6;
    }
    // 7. Closing sentence.
    etiquette(Format(Traduire(QStringLiteral("Merci d'utiliser %s, conçu et suivi par %s.")), {FD.Logiciel, NomEditeur}),
              24, y, W, 10, false, FC.Texte2);
    y += 30;
    // 8.
    bouton(Traduire(QStringLiteral("Fermer")), 446, y, 110, [this] { accept(); });
    y += 46;
    // The height is known only now that y has passed through every section: the 46 just added
    // cover the 30 of the button and 16 of bottom margin.
    setFixedSize(S(580), S(y));
}

void TxFenetreAPropos::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    RemplirRect(p, rect(), FC.Fond);
    // From the left margin of 24 to 580 - 24 = 556.
    for (int y : FFilets)
        TracerLigne(p, S(24), S(y), S(556), S(y), FC.Bordure);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The icon: the brand mark in a 48 px square.
    const int taille = S(48);
    // The mark is drawn at 80 % of the square and centred across it by its measured width, with
    // its vertical position at 82 % of the height.
    const double sigle = taille * 0.8;
    DessinerSigle(p, S(24) + (taille - LargeurSigle(sigle)) / 2, S(18) + taille * 0.82, sigle, Hex(0xFF0000));
    // x runs along the header: each piece adds the width it took, so the version lands 10 units
    // after whatever was drawn before it, all on the same baseline.
    double x = S(88);
    const double base = S(44);
    x += qRound(DessinerMotMarque(p, FD.Produit, x, base, S(22), Hex(0xFF0000), FC.Logo, FC.Texte3));
    // A product name that EstMotMarque does not recognise is written here as ordinary text, after
    // a gap of 0.3 of the font size.
    if (!FD.Produit.isEmpty() && !EstMotMarque(FD.Produit)) {
        x += qRound(0.3 * S(22));
        const QFont f = PoliceUi(FPoliceMarque, S(22), false);
        p.setFont(f);
        p.setPen(VersQColor(FC.Texte3));
        p.drawText(QPointF(x, base), FD.Produit);
        x += QFontMetrics(f).horizontalAdvance(FD.Produit);
    }
    const QFont v = PoliceUi(FC.PoliceUI, S(14), false);
    p.setFont(v);
    p.setPen(VersQColor(FC.Texte2));
    p.drawText(QPointF(x + S(10), base), FD.VersionAffichee);
}

// Escape ends the dialog as rejected, whereas the close button accepts. Other keys keep QDialog's
// handling; the buttons here are plain widgets, so Enter finds no default push button to press.
void TxFenetreAPropos::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

// A callback given by the caller replaces the desktop's browser entirely; it is not called in
// addition to it. An empty address is ignored before either is reached.
void TxFenetreAPropos::OuvrirAdresse(const QString& adresse)
{
    if (adresse.isEmpty())
        return;
    if (FSurAdresse)
        FSurAdresse(adresse);
    else {
        // The object must stay a named local: it has to live until openUrl has returned.
        const TxSignauxDeFinDebloques pourLeNavigateur; // the browser ends with the session
        QDesktopServices::openUrl(QUrl(adresse));
    }
}

// The standard lines come first, then those of the caller. They are gathered anew at each opening.
void TxFenetreAPropos::OuvrirInformations()
{
    QStringList lignes = InformationsSysteme();
    lignes += FD.InformationsSysteme;
    // The window has this one as its Qt parent, but the unique_ptr deletes it as soon as exec
    // returns; its destructor detaches it from the parent, so it is not deleted twice.
    std::unique_ptr<TxFenetreInformations> f(new TxFenetreInformations(this, lignes, FC));
    if (OnInformations)
        OnInformations(f.get());
    f->exec();
}

// ===== System information ================================================================

TxFenetreInformations::TxFenetreInformations(TxFenetreAPropos* proprietaire, const QStringList& lignes,
                                             const TxCouleursAPropos& c)
    : QDialog(proprietaire), FLignes(lignes), FC(c), FPpi(proprietaire ? proprietaire->Ppp() : PixelsParPouce(nullptr))
{
    // The density comes from the about window when there is one, so both windows have the same
    // scale.
    auto S = [this](int v) { return Echelonner(v, FPpi); };
    setWindowTitle(Traduire(QStringLiteral("Informations système")));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, VersQColor(FC.Fond));
    pal.setColor(QPalette::WindowText, VersQColor(FC.Texte));
    setPalette(pal);
    setAutoFillBackground(true);
    const QFont police = PoliceUi(FC.PoliceUI, S(12), false);
    setFont(police);
    auto etiquette = [&](const QString& texte, int x, int y, int l, int h, TColor couleur) {
        auto* e = new QLabel(texte, this);
        e->setFont(police);
        e->setTextFormat(Qt::PlainText);
        QPalette lp = e->palette();
        lp.setColor(QPalette::WindowText, VersQColor(couleur));
        e->setPalette(lp);
        e->setGeometry(S(x), S(y), S(l), S(h));
        return e;
    };
    // One row per line, 38 apart with labels 36 high, enough for a long path to wrap. Five lines
    // put the bottom row at 18 + 38 * 5 = 208 and make the window 260 high before scaling.
    for (int i = 0; i < FLignes.size(); ++i)
        etiquette(FLignes[i], 24, 18 + 38 * i, 532, 36, FC.Texte)->setWordWrap(true);
    const int y = 18 + 38 * int(FLignes.size());
    // Starts empty and is filled by Copier to confirm the copy; Retour reads it back.
    FMot = etiquette(QString(), 24, y + 13, 300, 20, FC.Texte3);
    auto bouton = [&](const QString& texte, int x, std::function<void()> clic) {
        auto* b = new TxBoutonAPropos(this, FC);
        b->SetTexte(texte);
        b->setGeometry(S(x), S(y + 6), S(110), S(30));
        b->OnClick = std::move(clic);
    };
    bouton(Traduire(QStringLiteral("Copier")), 326, [this] { Copier(); });
    bouton(Traduire(QStringLiteral("Fermer")), 446, [this] { accept(); });
    setFixedSize(S(580), S(y + 52));
}

QString TxFenetreInformations::Retour() const { return FMot->text(); }

// Copies the untouched lines rather than the labels' text, one per row with CR LF endings.
void TxFenetreInformations::Copier()
{
    QApplication::clipboard()->setText(FLignes.join(QStringLiteral("\r\n")));
    FMot->setText(Traduire(QStringLiteral("Copié dans le presse-papiers.")));
}

void TxFenetreInformations::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

namespace {

// The account the program runs under: $USER, else the system's own name.
QString Compte()
{
    QString nom = qEnvironmentVariable("USER");
    // getpwuid may return null for an account without an entry, and the name then stays empty. Its
    // result lies in a static buffer, so the name is converted to a QString at once.
    if (nom.isEmpty())
        if (const passwd* p = getpwuid(geteuid()))
            nom = QString::fromLocal8Bit(p->pw_name);
    return nom;
}

} // namespace

QStringList InformationsSysteme()
{
    // The word size is read from the architecture name: "x86_64" and "arm64" contain 64, "i386"
    // does not.
    const QString architecture = QSysInfo::currentCpuArchitecture();
    const QString systeme = QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelType() + u' ' +
                            QSysInfo::kernelVersion() + QStringLiteral("), ") +
                            Traduire(architecture.contains(QLatin1String("64")) ? QStringLiteral("64 bits")
                                                                                 : QStringLiteral("32 bits"));
    const int ppp = PixelsParPouce(nullptr);
    // The screen scale is the density relative to 96: 144 dots per inch read as 150 %. The
    // administrator flag tests the effective user id, independently of the account name shown
    // beside it.
    return {
        Format(Traduire(QStringLiteral("Système : %s")), {systeme}),
        Format(Traduire(QStringLiteral("Écran : %d %% (%d points par pouce)")), {MulDiv(ppp, 100, 96), ppp}),
        Format(Traduire(QStringLiteral("Langue de l'interface : %s (%s)")), {TxLangue::NomLangue(), TxLangue::CodeLangue()}),
        Format(Traduire(QStringLiteral("Exécutable : %s")), {QCoreApplication::applicationFilePath()}),
        Format(Traduire(QStringLiteral("Compte : %s, administrateur : %s")),
               {Compte(), geteuid() == 0 ? QStringLiteral("True") : QStringLiteral("False")}),
    };
}

QDateTime DateConstruction()
{
#ifdef ZOV_DATE_CONSTRUCTION
    // The stamp is ISO text converted to local time, so the day shown matches the user's clock.
    const QDateTime tampon = QDateTime::fromString(QStringLiteral(ZOV_DATE_CONSTRUCTION), Qt::ISODate).toLocalTime();
#else
    const QDateTime tampon;
#endif
    const QDateTime maintenant = QDateTime::currentDateTime();
    // A stamp is believed only from 2020 on and at most one day ahead of the clock, which
    // tolerates a small clock difference. A stamp from 1970, or none at all, falls through to the
    // program file's modification time.
    if (tampon.isValid() && tampon.date().year() >= 2020 && tampon <= maintenant.addDays(1))
        return tampon;
    return QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
}

TxFenetreAPropos* CreerFenetreAPropos(QWidget* proprietaire, const TxDonneesAPropos& d, const TxCouleursAPropos& c,
                                      TxSurActionAPropos surAction, TxSurAdresse surAdresse)
{
    return TxFenetreAPropos::CreerPour(proprietaire, d, c, std::move(surAction), std::move(surAdresse));
}

// Blocks until the window closes, then deletes it, even when it has an owner.
void MontrerAPropos(QWidget* proprietaire, const TxDonneesAPropos& d, const TxCouleursAPropos& c,
                    TxSurActionAPropos surAction, TxSurAdresse surAdresse)
{
    std::unique_ptr<TxFenetreAPropos> f(CreerFenetreAPropos(proprietaire, d, c, std::move(surAction), std::move(surAdresse)));
    f->exec();
}

} // namespace zov
