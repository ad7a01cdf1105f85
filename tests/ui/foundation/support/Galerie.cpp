/*
 * Builds each sheet of controls in a view, paints it with its popups on top and writes one PNG per
 * DPI and theme, noting cut texts and defects on the way. Sheets sit in a single register, and a
 * sheet's rank there decides which share draws it and which theme it takes in a one-theme run. A
 * builder receives a list of overlays to fill for a still picture, or null for a live window. The
 * check for missing files goes through the same ranks and names as the writing, so the two must
 * change together.
 */
#include "tests/ui/foundation/support/Galerie.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/APropos.h"
#include "ui/foundation/Arbre.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/TexteRiche.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QSet>
#include <QStyle>
#include <QTabBar>
#include <QThread>
#include <QTimer>
#include <QTest>
#include <QTextCursor>
#include <QVBoxLayout>

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>

namespace zov::test {

namespace {

// The sheet written by libpng itself: QImage::save leaves libpng choosing
// a filter for every row, a search that took two thirds of the gallery's
// writing time; unfiltered rows at zlib's fastest level come out no larger
// for these flat screens.
bool EcrirePng(const QImage& source, const QString& chemin)
{
    // Both target formats lay their bytes out in the order libpng expects, with or without alpha.
    // An opaque image is written with three bytes per pixel instead of four.
    const bool alpha = source.hasAlphaChannel();
    const QImage image = source.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    std::FILE* f = std::fopen(QFile::encodeName(chemin).constData(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this setjmp, so a failure in the calls below also
    // ends here, where the structures and the file are released. The null test comes first because
    // png_jmpbuf needs a valid structure.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8,
                 alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    // Rows are fetched one at a time, since QImage may pad a row to a multiple of four bytes: a
    // 3-pixel RGB row takes 12 bytes, not 9.
    for (int y = 0; y < image.height(); ++y)
        png_write_row(png, image.constScanLine(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Closing flushes what is still buffered, so a full disk may show up only here; the sheet then
    // does not count as written.
    return std::fclose(f) == 0;
}

// A window painted over the sheet: an open popup or a menu, with the
// control it belongs to painted again in its state of that moment.
struct TxSurimpression {
    // May return null when there is nothing to paint on top, as the overlays that only set a state
    // do.
    std::function<QWidget*()> Ouvrir; // the window to paint
    // Painted again before the window, because opening a popup can change the look of its control
    // after the sheet itself was painted.
    QWidget* Ancre = nullptr;
    QPoint Position; // in the view; ignored for a window placed on screen
    // True for a window that has a position on screen, from which its place on the sheet is worked
    // out; false for one that is never shown, such as a menu, which goes to Position.
    bool Placee = true;
    // Called right after the painting, so one popup is closed before the next one opens and takes
    // the focus.
    std::function<void()> Fermer;
    // A state given once the sheet shows, before it is painted.
    bool Etat = false;
};

using TxConstruction = std::function<void(TxVue* vue, QVector<TxSurimpression>* surimpressions)>;

// An entry of the register. The name also makes the file names and is what a live window is asked
// for by.
struct TxPlanche {
    QString Nom;
    QSize Taille; // at 96 dpi
    TxConstruction Construire;
};

// Sent and handled at once, never queued: the event is a temporary that dies at the end of the
// call.
void Envoyer(QWidget* w, QEvent&& e) { QCoreApplication::sendEvent(w, &e); }

// Gives a control its hovered look without a pointer. The move follows the entry so that controls
// made of several parts learn which part lies under p.
void Survoler(QWidget* w, QPoint p = QPoint(2, 2))
{
    Envoyer(w, QEnterEvent(p, p, p));
    Envoyer(w, QMouseEvent(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier));
}

// No release follows, so the control stays drawn as pressed.
void Presser(QWidget* w, QPoint p = QPoint(2, 2))
{
    Envoyer(w, QMouseEvent(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
}

// Tells the control that it has the focus without moving the real one, so several controls of a
// sheet can show their focused look together, which Qt's single focus would not allow.
void Focaliser(QWidget* w) { Envoyer(w, QFocusEvent(QEvent::FocusIn, Qt::OtherFocusReason)); }

// Brand marks and a row of icons, painted directly.
class TxPlancheMarques : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const int ppp = PixelsParPouce(this);
        QPainter p(this);
        PreparerPolice(p, Polices().Nom, 16, false, Couleurs().Texte, ppp);
        DessinerMarqueDans(p, QStringLiteral("Zov Rivura"), QRect(0, 0, width(), Echelle(40, ppp)));
        DessinerMarqueDans(p, QStringLiteral("Zov Atelier"), QRect(Echelle(260, ppp), 0, width(), Echelle(40, ppp)));
        // Icons follow one another until the next would pass the right edge. At 96 dpi the widget
        // is 1150 wide and the step 24, so 47 fit: the 48th would end at 1152.
        int x = 0;
        const int pas = Echelle(24, ppp);
        for (int code : CodesIcones()) {
            if (x + pas > width())
                break;
            DessinerGlyphe(p, code, QRect(x, Echelle(48, ppp), pas, pas), Echelle(16, ppp), Couleurs().Texte);
            x += pas;
        }
    }
};

// ----- Sheet "base": buttons, fields, labels, rules, cards, marks, menu -----

void PlancheBase(TxVue* vue, QVector<TxSurimpression>* surimpressions)
{
    // Measures are written for 96 dpi and scaled by e, so one builder serves both sizes of
    // picture.
    const int ppp = PixelsParPouce(nullptr);
    auto e = [ppp](int v) { return Echelle(v, ppp); };
    // A list of overlays means a still picture. In a live window the hover, press and focus states
    // are left to the real mouse and keyboard.
    const bool fige = surimpressions != nullptr;
    int y = e(12);
    const TxGenreBouton genres[] = {TxGenreBouton::gbPrimaire, TxGenreBouton::gbSecondaire, TxGenreBouton::gbDiscret,
                                    TxGenreBouton::gbDanger,   TxGenreBouton::gbAlerte,     TxGenreBouton::gbTeinte};
    for (TxGenreBouton g : genres) {
        // Seven states per kind, left to right: plain, hovered, pressed, focused, disabled, with
        // icon and menu arrow, with the flag. A new state needs its own case and a wider loop.
        for (int etat = 0; etat < 7; ++etat) {
            auto* b = new TZov_Bouton(vue);
            b->SetGenre(g);
            b->SetLibelle(QStringLiteral("Valider"));
            b->move(e(12) + etat * e(130), y);
            switch (etat) {
            case 1: if (fige) Survoler(b); break;
            case 2: if (fige) Presser(b); break;
            case 3: if (fige) Focaliser(b); break;
            case 4: b->setEnabled(false); break;
            case 5: b->SetGlyphe(0xE74E); b->SetAvecMenu(true); break;
            case 6: b->SetDrapeauFrance(true); b->SetLibelle(QStringLiteral("Français")); break;
            default: break;
            }
        }
        y += e(42);
    }
    const int yChamps = y;
    // Eight fields in rows of four: field 5 is in column 5 % 4 = 1 and row 5 / 4 = 1, so at 96 dpi
    // its x is 12 + 280 = 292 and it sits 80 below the first row.
    for (int etat = 0; etat < 8; ++etat) {
        auto* c = new TZov_Champ(vue);
        c->Configurer(QStringLiteral("Nom du client"), QStringLiteral("Saisir un nom"), etat == 1 ? 0xE721 : 0, etat == 6);
        c->move(e(12) + (etat % 4) * e(280), yChamps + (etat / 4) * e(80));
        switch (etat) {
        case 0: c->SetMessage(QStringLiteral("Aide de saisie")); break;
        case 2: if (fige) Focaliser(c->Edit()); c->SetTexte(QStringLiteral("Garage du Centre")); break;
        case 3: c->SetObligatoire(true); c->SaisieCorrecte(); break;
        case 4: c->SetTexte(QStringLiteral("Lecture seule")); c->SetLectureSeule(true); break;
        case 5: c->Signaler(QStringLiteral("Un avis")); c->setEnabled(false); break;
        case 6: c->SetTexte(QStringLiteral("secret")); break;
        case 7: c->SetCompact(true); c->resize(c->width(), e(28)); c->SetTexte(QStringLiteral("Compact")); break;
        default: break;
        }
    }
    y = yChamps + e(170);
    const TxRoleTexte roles[] = {TxRoleTexte::rtCorps, TxRoleTexte::rtFaible, TxRoleTexte::rtTitre,
                                 TxRoleTexte::rtGrandTitre, TxRoleTexte::rtSurtitre};
    int x = e(12);
    for (TxRoleTexte r : roles) {
        auto* l = new TZov_Etiquette(vue);
        l->SetRole(r);
        l->SetTexte(QStringLiteral("Éléments"));
        l->setGeometry(x, y, e(200), e(30));
        x += e(210);
    }
    y += e(36);
    auto* filet = new TZov_Filet(vue);
    filet->setGeometry(e(12), y, e(500), e(9));
    auto* vertical = new TZov_Filet(vue);
    vertical->SetVertical(true);
    vertical->setGeometry(e(520), y - e(30), e(9), e(40));
    y += e(16);
    // Four cards: plain with a shadow, without one, with a title, and with a title, a subtitle and
    // the waiting state.
    for (int etat = 0; etat < 4; ++etat) {
        auto* carte = new TZov_Carte(vue);
        carte->move(e(12) + etat * e(290), y);
        carte->SetAvecOmbre(etat != 1);
        if (etat >= 2)
            carte->SetTitre(QStringLiteral("Chiffre d'affaires"));
        if (etat == 3) {
            carte->SetSousTitre(QStringLiteral("Ce mois-ci"));
            carte->SetAttente(true);
        }
    }
    y += e(150);
    auto* marques = new TxPlancheMarques(vue);
    marques->setGeometry(e(12), y, e(1150), e(80));
    y += e(90);
    if (!surimpressions)
        return;
    // A themed menu, painted beside the controls.
    auto* menu = new QMenu(vue);
    menu->addAction(QStringLiteral("&Ouvrir\tCtrl+O"));
    QAction* coche = menu->addAction(QStringLiteral("Afficher la grille"));
    coche->setCheckable(true);
    coche->setChecked(true);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Supprimer"))->setEnabled(false);
    menu->addMenu(QStringLiteral("Exporter"))->addAction(QStringLiteral("PDF"));
    TxSurimpression s;
    // The menu is never popped up, so its theme, its style and its size have to be applied by hand
    // before it can be rendered.
    s.Ouvrir = [menu] {
        AppliquerThemeMenu(menu);
        menu->ensurePolished();
        menu->adjustSize();
        return menu;
    };
    s.Position = QPoint(e(12), y);
    s.Placee = false;
    surimpressions->append(s);
}

// ----- Sheet "controles" ----------------------------------------------------

QVector<TxCodeLibelle> Reglements()
{
    // The rows that carry CodeSeparateur are group headings; the others are the choices the sheets
    // pick by code, such as "02" for Chèque.
    return {{QString(CodeSeparateur), QStringLiteral("Courants"), 0, {}},
            {QStringLiteral("01"), QStringLiteral("Espèces"), 1, {}},
            {QStringLiteral("02"), QStringLiteral("Chèque"), 2, {}},
            {QStringLiteral("CB"), QStringLiteral("Carte bancaire"), 3, {}},
            {QString(CodeSeparateur), QStringLiteral("Banque"), 0, {}},
            {QStringLiteral("VIR"), QStringLiteral("Virement"), 4, {}},
            {QStringLiteral("PRL"), QStringLiteral("Prélèvement SEPA"), 5, {}}};
}

TZov_ListeDeroulante* Liste(TxVue* vue, const QString& titre, int x, int y)
{
    auto* l = new TZov_ListeDeroulante(vue);
    l->SetTitre(titre);
    l->Definir(Reglements());
    l->move(x, y);
    return l;
}

void PlancheControles(TxVue* vue, QVector<TxSurimpression>* surimpressions)
{
    const int ppp = PixelsParPouce(nullptr);
    auto e = [ppp](int v) { return Echelle(v, ppp); };
    const bool fige = surimpressions != nullptr;
    const int colonne = e(290);
    int y = e(12);
    // Drop-down lists.
    for (int etat = 0; etat < 8; ++etat) {
        const QStringList titres = {"Règlement", "Survol du bouton", "Saisie", "Lecture seule",
                                    "Désactivée", "Hors de la liste", "Avec gestion", "Propositions"};
        auto* l = Liste(vue, titres[etat], e(12) + (etat % 4) * colonne, y + (etat / 4) * e(80));
        // Each list starts on Chèque; the cases for a text outside the list and for the proposals
        // empty it again afterwards.
        l->SetValeur(QStringLiteral("02"));
        switch (etat) {
        case 0: l->SetMessage(QStringLiteral("Mode de règlement du client")); break;
        case 1: if (fige) Survoler(l, l->RectBouton().center()); break;
        case 2: if (fige) Focaliser(l->Edit()); break;
        case 3: l->SetLectureSeule(true); break;
        case 4: l->setEnabled(false); break;
        // The text matches no label of Reglements, and SaisieCorrecte then makes the field judge
        // it as it would a typed entry.
        case 5: l->SetValeur(QString()); l->Edit()->setText(QStringLiteral("Bon d'achat")); l->SaisieCorrecte(); break;
        case 6:
            l->SetOnGerer([](QObject*) {});
            if (fige) Survoler(l, l->RectGerer().center());
            break;
        case 7:
            l->SetOnRechercher([](QObject*) {});
            l->SetOnProposer([](QObject*, const QString&) { return QVector<TxCodeLibelle>(); });
            l->SetValeur(QString());
            l->SetIndication(QStringLiteral("Code ou nom du client"));
            break;
        default: break;
        }
    }
    y += e(170);
    // Number fields.
    for (int etat = 0; etat < 8; ++etat) {
        const QStringList titres = {"Quantité", "Montant", "Kilométrage", "Saisie",
                                    "Calcul refusé", "Borné de 0 à 100", "Ramené", "Lecture seule"};
        auto* n = new TZov_Nombre(vue);
        n->SetTitre(titres[etat]);
        n->move(e(12) + (etat % 4) * colonne, y + (etat / 4) * e(80));
        switch (etat) {
        case 1: n->SetEstMontant(true); n->SetValeur(12480.5); break;
        case 2: n->SetDecimales(0); n->SetUnite(QStringLiteral("km")); n->SetValeur(128400); break;
        // The value is set before the text, so that the formula is what stays in view; 12*3 is
        // indeed the 36 given as the value.
        case 3: n->SetValeur(36); if (fige) Focaliser(n->Edit()); n->Edit()->setText(QStringLiteral("=12*3")); break;
        // An expression that breaks off after the plus sign, so there is nothing to compute.
        case 4: n->Edit()->setText(QStringLiteral("(2+")); n->SaisieCorrecte(); break;
        // 150 is set against a maximum of 100, to picture what the field does with a value past
        // its bound.
        case 5: n->SetMaximum(100); n->SetValeur(150); n->SaisieCorrecte(); break;
        case 6: n->SetValeur(12345678); n->SaisieCorrecte(); break;
        case 7: n->SetValeur(3.5); n->SetLectureSeule(true); break;
        default: break;
        }
    }
    y += e(170);
    // Date fields.
    for (int etat = 0; etat < 4; ++etat) {
        const QStringList titres = {"Mise en circulation", "Survol du bouton", "Date refusée", "Désactivée"};
        auto* d = new TZov_Date(vue);
        d->SetTitre(titres[etat]);
        d->move(e(12) + etat * colonne, y);
        d->SetValeur(DateHeure::Depuis(2026, 3, 14));
        switch (etat) {
        case 1: if (fige) Survoler(d, d->RectBouton().center()); break;
        // The 31st of February exists in no year, so the check has a date to refuse.
        case 2: d->Edit()->setText(QStringLiteral("31/02/2026")); d->SaisieCorrecte(); break;
        case 3: d->setEnabled(false); break;
        default: break;
        }
    }
    y += e(84);
    // Check boxes, links and gauges.
    for (int etat = 0; etat < 8; ++etat) {
        const QStringList libelles = {"Actif", "Actif", "Survolée", "Survolée", "Focus", "Désactivée", "À droite", "Au choix"};
        auto* c = new TZov_Case(vue);
        c->SetLibelle(libelles[etat]);
        c->move(e(12) + (etat % 4) * colonne, y + (etat / 4) * e(28));
        // Odd boxes and box 6 are ticked. Boxes 0 and 1 give the plain look unticked and ticked, 2
        // and 3 the hovered one; 4 is focused and unticked, 5 disabled and ticked.
        c->SetCoche(etat % 2 == 1 || etat == 6);
        if (fige && (etat == 2 || etat == 3))
            Survoler(c);
        if (fige && etat == 4)
            Focaliser(c);
        if (etat == 5)
            c->setEnabled(false);
        if (etat == 6)
            c->SetCocheADroite(true);
    }
    y += e(64);
    for (int etat = 0; etat < 2; ++etat) {
        auto* lien = new TZov_Lien(vue);
        lien->SetTexte(etat ? QStringLiteral("Lien survolé") : QStringLiteral("Voir la fiche du client"));
        lien->AjusterLargeur();
        lien->move(e(12) + etat * colonne, y);
        if (fige && etat)
            Survoler(lien);
    }
    // Three gauges: no total known (0 of 0), about a quarter done (1234 of 5000), and a count past
    // its total (7 of 4) with a text of its own.
    for (int etat = 0; etat < 3; ++etat) {
        auto* j = new TZov_Jauge(vue);
        j->move(e(12) + (etat + 2) * e(220) - e(10), y - e(3));
        if (etat == 0)
            j->Avancer(0, 0);
        else if (etat == 1)
            j->Avancer(1234, 5000);
        else {
            j->Avancer(7, 4);
            j->SetTexte(QStringLiteral("Envoi terminé"));
        }
    }
    y += e(34);
    // Indicator cards.
    const TxTonKpi tons[] = {TxTonKpi::tkNeutre, TxTonKpi::tkPositif, TxTonKpi::tkAlerte, TxTonKpi::tkNegatif};
    const char* const valeurs[] = {"12 480 €", "+8,4 %", "17", "-2 310 €"};
    const char* const libelles[] = {"Chiffre d'affaires", "Marge", "Devis en attente", "Impayés"};
    for (int i = 0; i < 4; ++i) {
        auto* k = new TZov_CarteKpi(vue);
        k->Definir(QString::fromUtf8(libelles[i]), QString::fromUtf8(valeurs[i]), QStringLiteral("Ce mois-ci"),
                   i == 0 ? 0xE9D9 : i == 1 ? 0xEC4A : i == 2 ? 0xE8A5 : 0xE7BA, tons[i]);
        k->SetCleCible(QStringLiteral("VENTES.FACTURES"));
        k->move(e(12) + i * colonne, y);
        if (fige && i == 1)
            Survoler(k);
    }
    y += e(112);
    // Section tabs, a narrow compressed strip, bars, a list box, a heading list.
    auto* sections = new TZov_Sections(vue);
    sections->setGeometry(e(12), y, e(560), e(120));
    const char* const rubriques[] = {"Général", "Adresses", "Comptabilité", "Notes"};
    for (int i = 0; i < 4; ++i) {
        auto* page = new TZov_Etiquette;
        page->SetTexte(QStringLiteral("Page « %1 »").arg(QString::fromUtf8(rubriques[i])));
        page->SetAlignement(Qt::AlignCenter);
        sections->Ajouter(QStringLiteral("S%1").arg(i), QString::fromUtf8(rubriques[i]), page, i == 1 ? 0xE80F : 0);
    }
    sections->SetIndexActif(1);
    if (fige)
        Survoler(sections, QPoint(e(300), e(15)));
    // Four long titles in a strip 260 wide at 96 dpi: they are meant not to fit, and CoupesAdmises
    // lets this sheet's section tabs be cut.
    auto* etroite = new TZov_Sections(vue);
    etroite->setGeometry(e(12), y + e(126), e(260), e(36));
    for (int i = 0; i < 4; ++i)
        etroite->Ajouter(QStringLiteral("E%1").arg(i), QString::fromUtf8(rubriques[i]) + QStringLiteral(" du dossier"), nullptr,
                         0xE70F);
    int xb = e(590);
    for (int etat = 0; etat < 3; ++etat) {
        auto* b = new TZov_Barre(vue);
        b->setGeometry(xb + etat * e(24), y, TZov_Barre::Epaisseur(ppp), e(160));
        b->Regler(100, 20, etat * 30);
        if (fige && etat == 1)
            Survoler(b);
        if (fige && etat == 2) {
            // A drag needs the bar on screen: pressed once the sheet shows.
            TxSurimpression presse;
            // Marked as a state, so Rendre runs it after the window shows and before the sheet is
            // painted. It returns null because the pressed bar is part of the sheet itself.
            presse.Etat = true;
            presse.Ouvrir = [b]() -> QWidget* {
                Presser(b, b->RectPouce().center());
                return nullptr;
            };
            surimpressions->append(presse);
        }
    }
    auto* horizontale = new TZov_Barre(vue);
    horizontale->SetOrientation(TxOrientationBarre::obHorizontale);
    horizontale->setGeometry(e(590), y + e(166), e(160), TZov_Barre::Epaisseur(ppp));
    horizontale->Regler(50, 10, 20);
    auto* liste = new TZov_Liste(vue);
    liste->setGeometry(e(680), y, e(200), e(180));
    for (int i = 1; i <= 40; ++i)
        liste->addItem(QStringLiteral("Article n° %1").arg(i));
    liste->setCurrentRow(2);
    auto* arbre = new TxArbreThemes(vue);
    arbre->setGeometry(e(900), y, e(260), e(190));
    // The label about exports is longer than the tree is wide, so it pictures the ellipsis;
    // CoupesAdmises has an entry for it.
    arbre->Definir({{true, QStringLiteral("G"), QStringLiteral("Général"), 0xE713},
                    {false, QStringLiteral("AFF"), QStringLiteral("Affichage"), 0},
                    {false, QStringLiteral("IMP"), QStringLiteral("Impression"), 0},
                    {true, QStringLiteral("C"), QStringLiteral("Comptabilité"), 0xE825},
                    {false, QStringLiteral("EXP"), QStringLiteral("Exports et transferts comptables du dossier"), 0},
                    {false, QStringLiteral("BAN"), QStringLiteral("Banques"), 0}});
    arbre->SetIndex(2);
    if (fige)
        Survoler(arbre, QPoint(e(20), e(6) + 4 * e(30) + e(10)));
    y += e(200);
    // Open popups: the pick list, the calendar and the proposals.
    auto* ouverte = Liste(vue, QStringLiteral("Liste ouverte"), e(12), y);
    auto* date = new TZov_Date(vue);
    date->SetTitre(QStringLiteral("Calendrier ouvert"));
    date->move(e(12) + colonne, y);
    date->SetValeur(DateHeure::Depuis(2026, 3, 14));
    // The minimum falls inside the month shown, so the calendar pictures days on both sides of the
    // limit.
    date->SetMinimum(DateHeure::Depuis(2026, 3, 10));
    auto* propositions = Liste(vue, QStringLiteral("Propositions ouvertes"), e(12) + 2 * colonne, y);
    propositions->SetOnRechercher([](QObject*) {});
    // Returns the same three rows whatever is typed, so the picture depends on no database.
    propositions->SetOnProposer([](QObject*, const QString&) {
        return QVector<TxCodeLibelle>{{QStringLiteral("CLI0042"), QStringLiteral("Garage du Centre"), 42, {}},
                                      {QStringLiteral("CLI0107"), QStringLiteral("Centre auto Martin"), 107, {}},
                                      {QStringLiteral("CLI0311"), QStringLiteral("Carrosserie du centre-ville"), 311, {}}};
    });
    propositions->SetValeur(QString());
    if (!surimpressions)
        return;
    TxSurimpression liste1;
    liste1.Ancre = ouverte;
    // The list is opened by typing into it, as a user would; the window is asked for afterwards,
    // once the typing has brought it up.
    liste1.Ouvrir = [ouverte]() -> QWidget* {
        ouverte->Focaliser();
        Taper(ouverte->Edit(), QStringLiteral("e"));
        return ouverte->Liste();
    };
    liste1.Fermer = [ouverte] { ouverte->Enrouler(); };
    TxSurimpression calendrier;
    calendrier.Ancre = date;
    calendrier.Ouvrir = [date]() -> QWidget* {
        date->Focaliser();
        date->Derouler();
        // The 20th is neither the chosen day, the 14th, nor before the minimum, so the hovered
        // look does not mix with those two.
        Survoler(date->Calendrier(), date->Calendrier()->RectJour(QDate(2026, 3, 20)).center());
        return date->Calendrier();
    };
    calendrier.Fermer = [date] { date->Enrouler(); };
    TxSurimpression props;
    props.Ancre = propositions;
    props.Ouvrir = [propositions]() -> QWidget* {
        propositions->Focaliser();
        Taper(propositions->Edit(), QStringLiteral("cent"));
        return propositions->Liste();
    };
    props.Fermer = [propositions] { propositions->Enrouler(); };
    *surimpressions << liste1 << calendrier << props;
}


// ----- Sheet "dialogues" ----------------------------------------------------

// A window captured as a picture, painted on the sheet.
class TxImage : public QWidget {
public:
    // Takes the size of the image, so the capture is painted point for point without scaling.
    TxImage(QWidget* parent, const QImage& image) : QWidget(parent), FImage(image) { resize(image.size()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(0, 0, FImage);
    }

private:
    QImage FImage;
};

// Fixed values, so that the picture does not change with the version of the program or the machine
// that draws it.
TxDonneesAPropos DonneesAPropos()
{
    TxDonneesAPropos d;
    d.Logiciel = QStringLiteral("Zov Rivura");
    d.Produit = QStringLiteral("Rivura");
    d.VersionAffichee = QStringLiteral("1.3");
    d.VersionComplete = QStringLiteral("1.3.2");
    d.DateVersion = DateHeure::Depuis(2026, 3, 14);
    d.FormeJuridique = QStringLiteral("SAS");
    d.Commune = QStringLiteral("Lyon");
    d.Site = QStringLiteral("www.zov.example");
    d.AdresseSite = QStringLiteral("https://www.zov.example");
    d.Support = QStringLiteral("support@zov.example");
    d.AdresseNouveautes = QStringLiteral("https://www.zov.example/nouveautes");
    d.AvecRapport = true;
    d.AdresseCgv = QStringLiteral("https://www.zov.example/cgv");
    d.AdresseMentions = QStringLiteral("https://www.zov.example/mentions");
    d.Composants = {{QStringLiteral("Qt"), QStringLiteral("Interface"), QStringLiteral("LGPL 3"), QStringLiteral("https://www.qt.io")},
                    {QStringLiteral("Firebird"), QStringLiteral("Base de données"), QStringLiteral("IDPL"), QString()},
                    {QStringLiteral("hunspell"), QStringLiteral("Orthographe"), QStringLiteral("MPL 1.1"), QString()}};
    d.InformationsSysteme = {QStringLiteral("Serveur : localhost (Firebird 3.0)")};
    return d;
}

// Two words are misspelt on purpose for the spelling marks. PlancheDialogues looks for "moteurr"
// by its text to open the context menu there, so that word must stay.
const QString CNote = QStringLiteral("Vidange faite le 14/03. Le moteurr chauffe un peu,\nprévoir le remplacemant du thermostat.");
// One sample for the styles the field shows: bold, coloured italic, underline, two bulleted
// paragraphs and a centred one.
const QString CDesignation = QStringLiteral(
    "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Segoe UI;}}{\\colortbl ;\\red192\\green32\\blue32;}"
    "\\pard\\ql\\plain\\f0 Pneu \\plain\\f0\\b neige\\plain\\f0  205/55 R16 \\plain\\f0\\i\\cf1 Michelin\\par"
    "\\pard{\\*\\pn\\pnlvlblt}\\plain\\f0 Montage et \\plain\\f0\\ul équilibrage\\plain\\f0  compris\\par"
    "\\pard{\\*\\pn\\pnlvlblt}\\plain\\f0 Valve neuve\\par\\pard\\qc\\plain\\f0 Garantie 2 ans\\par}");

// Every box of the program opened through the modal hook: each one is
// captured as it shows, then closed.
QVector<QPair<QString, QImage>> CapturerBoites()
{
    // Filled in the order of the calls below, which is also the order of the boxes on the sheet.
    // The hook refers to these local variables, so it must be taken off before the function
    // returns.
    QVector<QPair<QString, QImage>> r;
    QString nom;
    std::function<void(QDialog*)> avant;
    // Shows the box without running it: the picture is taken and mrOk returned at once, so the
    // function that opened the box carries on without waiting for a click.
    SurMontrerModal = [&](QDialog* d) {
        d->show();
        QTest::qWaitForWindowExposed(d);
        if (avant)
            avant(d);
        QCoreApplication::processEvents();
        r.append({nom, d->grab().toImage()});
        return int(mrOk);
    };
    auto boite = [&](const QString& n, const std::function<void()>& f) {
        // Set before the box is opened, since the hook reads the name at the moment it captures.
        nom = n;
        avant = nullptr;
        f();
    };
    boite(QStringLiteral("Informer"), [] { Informer(TxPhrase::DuProgramme(QStringLiteral("Les prix de 42 articles ont été mis à jour."))); });
    boite(QStringLiteral("Confirmer (danger)"), [] {
        Confirmer(TxPhrase::DuProgramme(QStringLiteral("Supprimer définitivement la facture FA-2026-0117 ? Cette action ne peut pas être annulée.")), {},
                  TxGenreBouton::gbDanger);
    });
    boite(QStringLiteral("DemanderEnregistrer"),
          [] { DemanderEnregistrer(TxPhrase::DuProgramme(QStringLiteral("La fiche du client a été modifiée. Enregistrer les modifications ?"))); });
    boite(QStringLiteral("DemanderEnregistrerSansDefaut"), [] {
        DemanderEnregistrerSansDefaut(TxPhrase::DuProgramme(QStringLiteral("La fiche du client a été modifiée. Enregistrer avant de fermer ?")));
    });
    boite(QStringLiteral("DemanderAvantFermetureNonValide"), [] {
        DemanderAvantFermetureNonValide(
            TxPhrase::DuProgramme(QStringLiteral("Ce document de stock n'est pas validé : le fermer sans le valider perd ce qui est tapé.")),
            false);
    });
    boite(QStringLiteral("Confirmer l'abandon d'une saisie"), [] {
        Confirmer(TxPhrase::DuProgramme(QStringLiteral("Fermer sans garder ce qui est tapé ? Rien n'en est enregistré.")), {}, TxGenreBouton::gbDanger);
    });
    boite(QStringLiteral("AfficherErreur avec le support"), [] {
        // Kept and put back after the box, so the sample program name and version do not stay
        // configured for what runs later.
        const TxConfigIncidents avant = ConfigIncidents();
        ConfigurerIncidents({QStringLiteral("ZovRivura"), QStringLiteral("1.3.2")});
        try {
            // Really thrown, so that AfficherErreur is called inside a catch, with a current
            // exception as in the program.
            throw std::runtime_error("index hors limites");
        } catch (const std::exception&) {
            AfficherErreur(TxPhrase::DuProgramme(QStringLiteral("Une erreur inattendue est survenue pendant l'impression du document.")));
        }
        ConfigurerIncidents(avant);
    });
    boite(QStringLiteral("Alerter"), [] { Alerter(TxPhrase::DuProgramme(QStringLiteral("Le stock de cet article passe sous son minimum."))); });
    boite(QStringLiteral("Alerter avec son détail"), [] {
        Alerter({TxPhrase::DuProgramme(QStringLiteral("Le fichier RELEVE-2026-11.csv ne se lit pas.")),
                 TxPhrase::DuProgramme(QStringLiteral("Vérifiez qu'il est toujours dans le dossier choisi, puis recommencez.")),
                 QStringLiteral("open(/home/garage/Documents/RELEVE-2026-11.csv) : No such file or directory")});
    });
    boite(QStringLiteral("ChoisirParmi"), [] {
        ChoisirParmi(TxPhrase::DuProgramme(QStringLiteral("Ce devis a déjà été transformé. Que voulez-vous faire ?")),
                     {QStringLiteral("Ouvrir la facture"), QStringLiteral("Dupliquer"), QStringLiteral("Annuler")},
                     TxGenreDialogue::gdQuestion, {}, 0);
    });
    boite(QStringLiteral("SaisirTexte"), [] {
        QString t = QStringLiteral("Vue des impayés");
        SaisirTexte(QStringLiteral("Enregistrer la vue"), QStringLiteral("Nom de la vue"), t);
    });
    boite(QStringLiteral("AfficherDetails"), [] {
        QStringList l;
        for (int i = 1; i <= 24; ++i)
            l << QStringLiteral("Étape %1 : table %2 mise à niveau").arg(i).arg(QStringLiteral("T%1").arg(i * 7));
        AfficherDetails(QStringLiteral("Mise à niveau"),
                        {TxPhrase::DuProgramme(QStringLiteral("Le dossier a été mis à niveau. Voici le journal :")), {}, l.join(u'\n')});
    });
    // The progress window, caught in the middle of its job.
    {
        nom = QStringLiteral("ExecuterAvecSuivi");
        // Two signals hold the job halfway. The job releases etape once it has said its lines,
        // then waits on feu; the hook waits on etape, takes its picture, then releases feu. The
        // job has to run in another thread than the hook, or the first acquire would never return.
        QSemaphore feu, etape;
        // A clock moved by hand: the window sees exactly 75000 pass between the start and the Tic,
        // however long the run takes, so the elapsed time in the picture is stable.
        qint64 horloge = 1000000;
        HorlogeSuivi = [&] { return horloge; };
        // The usual hook returns without running the box; this one needs another end, so the usual
        // one is set aside and put back after the job.
        auto precedent = SurMontrerModal;
        SurMontrerModal = [&](QDialog* d) {
            d->show();
            QTest::qWaitForWindowExposed(d);
            etape.acquire();
            // Several turns of the event loop, so that what the job said before its signal is
            // received and laid out before the picture.
            for (int i = 0; i < 20; ++i)
                QCoreApplication::processEvents();
            horloge += 75000;
            if (auto* s = d->findChild<TxSuiviTravail*>())
                s->Tic();
            QCoreApplication::processEvents();
            r.append({nom, d->grab().toImage()});
            feu.release();
            // Runs the dialog for real, now that the job is free to finish; unlike the other
            // boxes, this one has work to wait for.
            return d->exec();
        };
        QString journal, erreur;
        ExecuterAvecSuivi(QStringLiteral("Mise à niveau du dossier"),
                          QStringLiteral("Le dossier GARAGE-DUPRE est mis à niveau. Une sauvegarde a été faite avant."),
                          [&](const TxDireAvancement& ligne, const TxDireAvancement& e) {
                              ligne(QStringLiteral("Sauvegarde faite"));
                              // The longest step the upgrade says, whole.
                              e(QStringLiteral("db/3550-cles-enregistrement-stock.sql (Clé d'enregistrement des documents de stock, "
                                               "inventaires, remises, lots bancaires, transferts comptables et véhicules du parc "
                                               "(réponse perdue d'une validation)) : appliqué"));
                              etape.release();
                              feu.acquire();
                          },
                          nullptr, journal, erreur);
        // The clock reads a variable of this block, so it has to go before the block ends.
        HorlogeSuivi = nullptr;
        SurMontrerModal = precedent;
    }
    // Leaves no hook at all, whatever was there before the call: the lambda refers to variables
    // that end with this function.
    SurMontrerModal = nullptr;
    return r;
}

void PlancheDialogues(TxVue* vue, QVector<TxSurimpression>* surimpressions)
{
    const int ppp = PixelsParPouce(nullptr);
    auto e = [ppp](int v) { return Echelle(v, ppp); };
    auto titre = [&](const QString& t, int x, int y) {
        auto* l = new TZov_Etiquette(vue);
        l->SetRole(TxRoleTexte::rtSurtitre);
        l->SetTexte(t);
        l->setGeometry(x, y, e(560), e(18));
    };
    // The note with its squiggles and the rich-text field, live on both sheets.
    auto* note = new TZov_Memo(vue);
    note->SetTitre(QStringLiteral("Note (orthographe)"));
    note->SetOrthographe(true);
    note->SetIndication(QStringLiteral("Note interne"));
    note->setGeometry(e(12), e(30), e(440), TZov_Memo::HauteurPour(4, ppp));
    note->SetTexte(CNote);
    auto* vide = new TZov_Memo(vue);
    vide->SetTitre(QStringLiteral("Note vide"));
    vide->SetIndication(QStringLiteral("Aucune note pour ce véhicule"));
    // Stacked by computed heights rather than fixed ones, since a memo's height for a number of
    // lines depends on the DPI.
    vide->setGeometry(e(12), e(30) + TZov_Memo::HauteurPour(4, ppp) + e(8), e(440), TZov_Memo::HauteurPour(2, ppp));
    auto* lecture = new TZov_Memo(vue);
    lecture->SetTitre(QStringLiteral("Note en lecture seule, longue"));
    lecture->setGeometry(e(12), vide->geometry().bottom() + e(8), e(440), TZov_Memo::HauteurPour(3, ppp));
    // Twelve lines in a field three lines high, so the text goes past what can be seen.
    QStringList lignes;
    for (int i = 1; i <= 12; ++i)
        lignes << QStringLiteral("Intervention %1 : contrôle et remplacement des pièces d'usure").arg(i);
    lecture->SetLignes(lignes);
    lecture->SetLectureSeule(true);
    auto* riche = new TZov_TexteRiche(vue);
    riche->SetTitre(QStringLiteral("Désignation mise en forme"));
    riche->setGeometry(e(720), e(30), e(448), riche->height());
    riche->SetRtf(CDesignation);
    auto* richeLecture = new TZov_TexteRiche(vue);
    richeLecture->SetTitre(QStringLiteral("Désignation en lecture seule"));
    richeLecture->setGeometry(e(720), e(30) + riche->height() + e(8), e(448), TZov_TexteRiche::HauteurPour(3, ppp));
    richeLecture->SetRtf(CDesignation);
    richeLecture->SetLectureSeule(true);
    int y = e(30) + riche->height() + e(8) + TZov_TexteRiche::HauteurPour(3, ppp) + e(16);
    // What follows starts below the taller of the two columns, whichever that is at the current
    // DPI.
    y = std::max(y, lecture->geometry().bottom() + e(16));
    if (!surimpressions) {
        // Live: each box opens for real.
        const QVector<QPair<QString, std::function<void()>>> boutons = {
            {QStringLiteral("Informer"), [] { Informer(TxPhrase::DuProgramme(QStringLiteral("Les prix de 42 articles ont été mis à jour."))); }},
            {QStringLiteral("Confirmer"), [] { Confirmer(TxPhrase::DuProgramme(QStringLiteral("Supprimer la facture ?")), {}, TxGenreBouton::gbDanger); }},
            {QStringLiteral("Enregistrer ?"), [] { DemanderEnregistrer(TxPhrase::DuProgramme(QStringLiteral("Enregistrer les modifications ?"))); }},
            {QStringLiteral("Choisir"), [] {
                 ChoisirParmi(TxPhrase::DuProgramme(QStringLiteral("Que voulez-vous faire ?")),
                              {QStringLiteral("Ouvrir"), QStringLiteral("Dupliquer"), QStringLiteral("Annuler")},
                              TxGenreDialogue::gdQuestion, {}, 0);
             }},
            {QStringLiteral("Saisir"), [] {
                 QString t;
                 SaisirTexte(QStringLiteral("Enregistrer la vue"), QStringLiteral("Nom de la vue"), t);
             }},
            {QStringLiteral("Détails"), [] {
                 AfficherDetails(QStringLiteral("Journal"), {TxPhrase::DuProgramme(QStringLiteral("Voici le journal :")), {}, QStringLiteral("ligne 1\nligne 2")});
             }},
            {QStringLiteral("Suivi"), [] {
                 QString j, er;
                 ExecuterAvecSuivi(QStringLiteral("Travail"), QStringLiteral("Un travail de cinq secondes."),
                                   [](const TxDireAvancement& l, const TxDireAvancement&) {
                                       // Five steps of one second, each announced before its
                                       // pause, so the window can be watched as it advances.
                                       for (int i = 1; i <= 5; ++i) {
                                           l(QStringLiteral("Étape %1").arg(i));
                                           QThread::sleep(1);
                                       }
                                   },
                                   nullptr, j, er);
                 AfficherDetails(QStringLiteral("Journal"), {TxPhrase::DuProgramme(QStringLiteral("Le travail est fini.")), {}, j});
             }},
            {QStringLiteral("À propos"), [vue] { MontrerAPropos(vue->window(), DonneesAPropos(), CouleursAProposDuTheme()); }},
        };
        int x = e(12);
        for (const auto& b : boutons) {
            auto* w = new TZov_Bouton(vue);
            w->SetLibelle(b.first);
            w->setGeometry(x, y, e(130), e(34));
            // Copied into the click handler, which outlives both the loop and the list of buttons.
            const auto f = b.second;
            w->OnClick = [f](QObject*) { f(); };
            x += e(140);
        }
        return;
    }
    // The memo's context menu on its misspelt word.
    const int rang = int(note->Memo()->toPlainText().indexOf(QStringLiteral("moteurr")));
    TxSurimpression menu;
    menu.Ouvrir = [note, rang]() -> QWidget* {
        QMenu* m = note->MenuNoteAuRang(rang + 2);
        AppliquerThemeMenu(m);
        m->ensurePolished();
        m->adjustSize();
        return m;
    };
    menu.Position = QPoint(e(470), e(30));
    // The menu is prepared but never popped up, so it has no place on screen to be painted at.
    menu.Placee = false;
    surimpressions->append(menu);
    // A hovered tool and a bold selection in the rich field.
    TxSurimpression outil;
    outil.Etat = true;
    outil.Ouvrir = [riche]() -> QWidget* {
        QTextCursor c(riche->Rich()->document());
        // "Pneu " takes positions 0 to 4, so 6 falls just after the "n" of the bold word "neige";
        // the toolbar can then show bold as active.
        c.setPosition(6);
        riche->Rich()->setTextCursor(c);
        Survoler(riche, riche->RectOutil(TxOutilTexte::otCouleur).center());
        return nullptr;
    };
    surimpressions->append(outil);
    // The boxes, captured, in two columns.
    int colonne = 0, yLigne = y, hLigne = 0;
    for (const auto& [nom, image] : CapturerBoites()) {
        const int largeur = image.width();
        // A box too wide for the second column starts a new row. At 96 dpi that column begins at
        // 596 and the sheet ends at 1180, so 584 is the widest that fits beside another.
        if (colonne == 1 && e(596) + largeur > e(1180)) {
            colonne = 0;
            yLigne += hLigne + e(30);
            hLigne = 0;
        }
        const int x = colonne == 0 ? e(12) : e(596);
        titre(nom, x, yLigne);
        (new TxImage(vue, image))->move(x, yLigne + e(20));
        // The row is as tall as its tallest box; the height is used when the row closes and then
        // set back to zero.
        hLigne = std::max(hLigne, image.height());
        colonne = 1 - colonne;
        if (colonne == 0) {
            yLigne += hLigne + e(30);
            hLigne = 0;
        }
    }
    // After an odd number of boxes the last row is still open, and is closed here so that the
    // about window does not cover it.
    if (colonne == 1) {
        yLigne += hLigne + e(30);
        hLigne = 0;
    }
    // The about window and its system information.
    std::unique_ptr<TxFenetreAPropos> apropos(CreerFenetreAPropos(nullptr, DonneesAPropos(), CouleursAProposDuTheme()));
    apropos->show();
    QTest::qWaitForWindowExposed(apropos.get());
    titre(QStringLiteral("À propos"), e(12), yLigne);
    (new TxImage(vue, apropos->grab().toImage()))->move(e(12), yLigne + e(20));
    QStringList infos = InformationsSysteme();
    // The path of the executable differs from one machine to another, so a fixed one takes its
    // place. This relies on it being the fourth line of InformationsSysteme.
    infos[3] = QStringLiteral("Exécutable : /opt/zov/ZovRivura");
    infos += DonneesAPropos().InformationsSysteme;
    // A child of apropos that lives on the stack: declared after it, it is destroyed first and
    // leaves its parent's list, so the parent does not delete it again.
    TxFenetreInformations informations(apropos.get(), infos, apropos->Couleurs());
    informations.show();
    QTest::qWaitForWindowExposed(&informations);
    informations.Copier();
    titre(QStringLiteral("Informations système"), e(596), yLigne);
    (new TxImage(vue, informations.grab().toImage()))->move(e(596), yLigne + e(20));
}

// A variable inside a function exists from the first call on, so sheets can register from the
// initialisation of other units whatever their order. The three sheets built here take ranks 0 to
// 2.
QVector<TxPlanche>& Planches()
{
    static QVector<TxPlanche> planches = {
        {QStringLiteral("base"), QSize(1180, 900), PlancheBase},
        {QStringLiteral("controles"), QSize(1180, 1380), PlancheControles},
        {QStringLiteral("dialogues"), QSize(1180, 2460), PlancheDialogues},
    };
    return planches;
}

// Used both to write a sheet and to look for it afterwards. The theme's key is put in small
// letters: sheet "base" at 144 dpi ends in "-144.png".
QString NomFichier(const QString& planche, int theme, int dpi)
{
    return QStringLiteral("%1-%2-%3.png").arg(planche, CleTheme(theme).toLower()).arg(dpi);
}

// Held inside the function for the same reason as Planches: checks may be registered while statics
// are being initialised.
QVector<TxVerificationPlanche>& Verifications()
{
    static QVector<TxVerificationPlanche> v;
    return v;
}

// The sheet of the current theme and DPI, shown off screen so that the
// popups open as they do for a person.
QImage Rendre(const TxPlanche& planche, QStringList* coupes = nullptr, QStringList* defauts = nullptr)
{
    const int ppp = PixelsParPouce(nullptr);
    QWidget fenetre;
    auto* disposition = new QVBoxLayout(&fenetre);
    disposition->setContentsMargins(0, 0, 0, 0);
    auto* vue = new TxVue(&fenetre);
    disposition->addWidget(vue);
    fenetre.resize(Echelle(planche.Taille.width(), ppp), Echelle(planche.Taille.height(), ppp));
    fenetre.move(0, 0);
    QImage image;
    // Watched from the building on: some sheets capture a window as they
    // build, and only that capture paints its texts.
    const QStringList vus = TextesCoupes(vue, [&] {
        // Built before the window shows: the states given by events (hover,
        // press) reach controls that are not hidden on their own.
        QVector<TxSurimpression> surimpressions;
        // Builds with a list of overlays, which tells the builder that a still picture is wanted.
        planche.Construire(vue, &surimpressions);
        fenetre.show();
        QTest::qWaitForWindowExposed(&fenetre);
        // The field that took the focus at the showing is left in its rest state.
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        // The states are set in the order they were added and before the painting, so they belong
        // to the sheet itself and not to what is laid over it.
        for (const TxSurimpression& s : surimpressions)
            if (s.Etat)
                s.Ouvrir();
        QCoreApplication::processEvents();
        image = QImage(vue->size(), QImage::Format_ARGB32);
        // What the view leaves unpainted stays transparent, and the format keeps its alpha
        // channel, so EcrirePng writes the sheet as RGBA.
        image.fill(Qt::transparent);
        vue->render(&image);
        QPainter p(&image);
        // A popup's position is given on the screen. Taking off the view's own corner gives its
        // place on the sheet: a popup at (50, 300) for a view at (10, 20) is painted at (40, 280).
        const QPoint origine = vue->mapToGlobal(QPoint(0, 0));
        for (const TxSurimpression& s : surimpressions) {
            if (s.Etat)
                continue;
            // Opened one by one, after the view is painted: an overlay's control is drawn again
            // from its present state, then the window over it, and then it is closed.
            QWidget* w = s.Ouvrir();
            QCoreApplication::processEvents();
            if (s.Ancre)
                s.Ancre->render(&p, s.Ancre->mapTo(vue, QPoint(0, 0)));
            if (w)
                w->render(&p, s.Placee ? w->pos() - origine : s.Position);
            if (s.Fermer)
                s.Fermer();
        }
    });
    if (coupes)
        *coupes = vus;
    // Once painted: the checks may move or resize what they look at.
    if (defauts)
        for (const TxVerificationPlanche& verifier : Verifications())
            *defauts += verifier(vue);
    return image;
}

// Keeps the current theme on entry and gives it back on leaving, through the destructor, so a
// sheet that throws does not leave the forced settings behind.
struct TxForcages {
    int Theme = ThemeCourant();
    // An area far larger than a real screen, from -10000 to 29999 both ways, so that popups near
    // the bottom of a tall sheet are not moved or turned to fit the machine's display.
    TxForcages() { ForcerZoneDeTravail(QRect(-10000, -10000, 40000, 40000)); }
    ~TxForcages()
    {
        ForcerPixelsParPouce(0);
        ForcerZoneDeTravail(QRect());
        // An empty date lifts the fixed day that EcrireGalerie sets once this object exists.
        DefinirJourCourant(QDate());
        ChoisirTheme(Theme);
        AppliquerStyle();
    }
};

// The cut texts a sheet shows on purpose, or not fixed yet: the sheet, then
// the start of what the check writes (class, name and text). An entry of
// the second kind goes once its screen shows the text whole.
struct TxCoupeAdmise {
    // The sheet's name must match exactly, while Debut is only the beginning of the reported text.
    const char* Planche;
    const char* Debut;
};

// "TZov_Sections « Général du dossier »" is accepted on "controles" through its prefix, and would
// still be reported on a sheet that has no entry. The prefixes must follow the form NomWidget and
// TextesCoupes write.
const TxCoupeAdmise CoupesAdmises[] = {
    // Given way on purpose: the tab strip and the header share their width,
    // a list row, a ring's legend, a narrow tree and the narrow strip of
    // section tabs end in an ellipsis.
    {"navigation", "TxOnglets « "},
    {"navigation", "TxEnTete « Relevés de factures"},
    {"choix", "TZov_Liste[Lignes] « "},
    {"anneaux", "TZov_Anneau « "},
    {"accueil-a-traiter", "TZov_Anneau « "},
    {"controles", "TxArbreThemes « "},
    {"controles", "TZov_Sections « "},
};

bool CoupeAdmise(const QString& planche, const QString& coupe)
{
    for (const TxCoupeAdmise& a : CoupesAdmises)
        if (planche == QLatin1String(a.Planche) && coupe.startsWith(QString::fromUtf8(a.Debut)))
            return true;
    return false;
}

QString NomWidget(const QWidget* w)
{
    // A scrolled area paints in its viewport: the area tells which it is.
    if (w->objectName() == QLatin1String("qt_scrollarea_viewport") && w->parentWidget())
        w = w->parentWidget();
    // A field's inner editor: the field tells which it is.
    if (qobject_cast<const QLineEdit*>(w) && qobject_cast<const TZov_ChampBase*>(w->parentWidget()))
        w = w->parentWidget();
    // Drops the namespaces from the class name and adds the object name if there is one: a
    // zov::TZov_Liste called Lignes reads "TZov_Liste[Lignes]".
    const QString classe = QString::fromLatin1(w->metaObject()->className()).section(QStringLiteral("::"), -1);
    return w->objectName().isEmpty() ? classe : QStringLiteral("%1[%2]").arg(classe, w->objectName());
}

QString SansMnemonique(QString t)
{
    // A doubled "&" stands for a real one, so it is set aside behind a control character while the
    // single marks are removed: "R&&D &Ouvrir" becomes "R&D Ouvrir".
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(u'&');
    t.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return t;
}

// The widgets of Qt that draw their own text: what their text needs beside
// what they have.
void CoupesQt(QWidget* racine, const std::function<void(const QWidget*, const QString&)>& noter)
{
    for (QWidget* w : racine->findChildren<QWidget*>()) {
        // Visibility is asked relative to the root, so the answer holds even if the root itself is
        // not shown; pages put away behind a tab are skipped.
        if (!w->isVisibleTo(racine) || w->width() <= 0 || w->height() <= 0)
            continue;
        if (auto* l = qobject_cast<TZov_ListeDeroulante*>(w)) {
            // The chosen item that the list shortens to its box.
            const int i = l->IndexElement();
            // The field shows the label shortened when it does not fit, so a difference from the
            // full label is the sign of a cut.
            if (i >= 0 && l->Edit() && l->Edit()->text() != l->TexteElement(i))
                noter(l, l->TexteElement(i));
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            // A label with a scaled picture fits its content to its box, so its size hint says
            // nothing about a cut.
            if (l->text().isEmpty() || l->hasScaledContents())
                continue;
            // A label that wraps runs out of height, one that does not runs out of width; each is
            // measured along the side where it can be cut.
            const bool coupe = l->wordWrap() ? l->heightForWidth(l->width()) > l->height()
                                             : l->sizeHint().width() > l->width();
            if (coupe)
                noter(l, l->text());
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            auto* b = static_cast<QAbstractButton*>(w);
            if (!b->text().isEmpty() && b->sizeHint().width() > b->width())
                noter(b, SansMnemonique(b->text()));
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            const QString t = SansMnemonique(b->text());
            const int marge = 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
            // A button without an icon reserves nothing for it; with one, the icon's width and a
            // gap of 4 count with the text.
            const int icone = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
            if (!t.isEmpty() && b->fontMetrics().horizontalAdvance(t) + icone + marge > b->width())
                noter(b, t);
        } else if (auto* barre = qobject_cast<QTabBar*>(w)) {
            const int marge = barre->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, barre);
            for (int i = 0; i < barre->count(); ++i) {
                // Tabs are judged one by one against their own rectangle, so one bar can report
                // several texts.
                const QString t = SansMnemonique(barre->tabText(i));
                if (!t.isEmpty() && barre->fontMetrics().horizontalAdvance(t) + marge > barre->tabRect(i).width())
                    noter(barre, t);
            }
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            const QString t = SansMnemonique(g->title());
            const int coche = g->isCheckable() ? g->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, g) + 6 : 0;
            if (!t.isEmpty() && g->fontMetrics().horizontalAdvance(t) + coche + 8 > g->width())
                noter(g, t);
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            const QString t = e->placeholderText();
            // Only the placeholder is judged, and only while it shows: a text typed into a field
            // scrolls, so its length is no defect.
            if (t.isEmpty() || !e->text().isEmpty())
                continue;
            const QMargins m = e->textMargins();
            const int cadre = e->hasFrame() ? 2 * e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
            // The room left once the text margins, the frame on both sides and 4 pixels are taken
            // off: a contents width of 100 with a frame of 1 and no margins leaves 94.
            const int place = e->contentsRect().width() - m.left() - m.right() - cadre - 4;
            if (e->fontMetrics().horizontalAdvance(t) > place)
                noter(e, t);
        }
    }
}

} // namespace

// Pastes a picture of a window into the view, where it stood on the screen, so it is still on the
// sheet after the window closes. A null or hidden window leaves the view as it was.
void CopierFenetre(TxVue* vue, QWidget* fenetre)
{
    if (!fenetre || !fenetre->isVisible())
        return;
    auto* image = new QLabel(vue);
    // The label becomes a child of the view, which deletes it; it is shown explicitly because a
    // child added to a visible parent starts hidden.
    image->setPixmap(fenetre->grab());
    image->adjustSize();
    image->move(vue->mapFromGlobal(fenetre->mapToGlobal(QPoint(0, 0))));
    image->show();
    image->raise();
}

// Replaces the modal hook with one that puts a picture of the box in the label and answers
// mrCancel. It returns the former hook, which the caller must put back before the label goes.
std::function<int(QDialog*)> BoitesEnImage(QLabel* image)
{
    const auto avant = SurMontrerModal;
    SurMontrerModal = [image](QDialog* d) {
        d->show();
        QCoreApplication::processEvents();
        image->setPixmap(d->grab());
        image->adjustSize();
        d->hide();
        return int(mrCancel);
    };
    return avant;
}

// Gathers cut texts from two sides: those the program's own drawing reports while peindre runs,
// then those of Qt's widgets, measured once the painting is done.
QStringList TextesCoupes(QWidget* racine, const std::function<void()>& peindre)
{
    QStringList r;
    // A control may be painted several times in one run, so the same text on the same control is
    // listed once, in the order first seen.
    QSet<QString> vus;
    auto noter = [&](const QWidget* w, const QString& texte) {
        // Line breaks become spaces, so a report stays on one line and can be compared with the
        // beginnings in CoupesAdmises.
        const QString c = QStringLiteral("%1 « %2 »").arg(w ? NomWidget(w) : QStringLiteral("dessin"),
                                                         QString(texte).replace(u'\n', u' '));
        if (!vus.contains(c)) {
            vus.insert(c);
            r << c;
        }
    };
    DefinirSurTexteCoupe([&](const QPainter& p, const QString& texte, const QRect& r) {
        // A box of no width shows nothing (a column put away); pages drawn
        // to an image (the print preview) are not screens.
        if (r.width() <= 0 || r.height() <= 0)
            return;
        if (auto* w = dynamic_cast<QWidget*>(p.device()))
            noter(w, texte);
    });
    try {
        peindre();
    } catch (...) {
        // The callback refers to variables of this function, so it is taken off on the way out of
        // an exception too.
        DefinirSurTexteCoupe({});
        throw;
    }
    DefinirSurTexteCoupe({});
    CoupesQt(racine, noter);
    return r;
}

// Lists what does not fit: first the window against the given area, then its visible controls
// against the window and their parent. A null window or an empty area gives an empty list.
QStringList DefautsEcran(QWidget* fenetre, const QRect& zone)
{
    QStringList r;
    if (!fenetre || zone.isEmpty())
        return r;
    // A maximised window's borders lie past the screen's edge, as a window
    // manager puts them: its client area is what must fit.
    const QRect cadre = fenetre->isMaximized() ? fenetre->geometry() : fenetre->frameGeometry();
    const QString titre = QStringLiteral("Fenêtre « %1 »").arg(fenetre->windowTitle());
    // Too large is told apart from badly placed. In an area of 1366 × 768, a window 1400 wide is
    // too large, while one 800 wide at x = 700 fits in size but ends past the edge.
    if (cadre.width() > zone.width() || cadre.height() > zone.height())
        r << QStringLiteral("%1 : %2 × %3, plus grande que l'écran (%4 × %5)")
                 .arg(titre)
                 .arg(cadre.width())
                 .arg(cadre.height())
                 .arg(zone.width())
                 .arg(zone.height());
    else if (!zone.contains(cadre))
        r << QStringLiteral("%1 : en (%2, %3), %4 × %5, hors de l'écran (%6 × %7)")
                 .arg(titre)
                 .arg(cadre.x())
                 .arg(cadre.y())
                 .arg(cadre.width())
                 .arg(cadre.height())
                 .arg(zone.width())
                 .arg(zone.height());
    // The text that helps to find the control in the report, from the first kind that matches; a
    // control of another kind gives an empty text and is named by its class alone.
    const auto texte = [](const QWidget* w) {
        if (auto* b = qobject_cast<const QAbstractButton*>(w))
            return SansMnemonique(b->text());
        if (auto* l = qobject_cast<const QLabel*>(w))
            return l->text();
        if (auto* b = qobject_cast<const TZov_Bouton*>(w))
            return b->Libelle();
        if (auto* e = qobject_cast<const TZov_Etiquette*>(w))
            return e->Texte();
        if (auto* c = qobject_cast<const TZov_ChampBase*>(w))
            return c->Titre();
        return QString();
    };
    for (QWidget* w : fenetre->findChildren<QWidget*>()) {
        // Windows of their own, such as open popups, are children by ownership only and are not
        // confined to this window.
        if (w->isWindow() || !w->isVisibleTo(fenetre) || w->width() <= 0 || w->height() <= 0)
            continue;
        // What a scrolled area holds goes beyond it on purpose, as does a
        // plan a view scrolls itself (property « ZovDefile »).
        bool defile = w->property("ZovDefile").toBool();
        // Climbs the parents up to the window, since a control may sit several levels below the
        // area that scrolls.
        for (QWidget* p = w->parentWidget(); p && p != fenetre && !defile; p = p->parentWidget())
            defile = p->objectName() == QLatin1String("qt_scrollarea_viewport") || p->property("ZovDefile").toBool();
        if (defile)
            continue;
        QWidget* parent = w->parentWidget();
        // The position in the window is worked out through the parents, so that controls nested at
        // different depths are held against the same rectangle.
        const QRect dansFenetre(w->mapTo(fenetre, QPoint(0, 0)), w->size());
        // One defect per control, the window before the parent. A control at x = 150 and 60 wide
        // ends at 209, so a parent 200 wide cuts it even if the window has room.
        QString defaut;
        if (!fenetre->rect().contains(dansFenetre))
            defaut = QStringLiteral("hors de sa fenêtre");
        else if (parent && parent != fenetre && !parent->rect().contains(w->geometry()))
            defaut = QStringLiteral("coupé par %1").arg(NomWidget(parent));
        if (defaut.isEmpty())
            continue;
        const QString t = texte(w);
        r << QStringLiteral("%1%2 : %3 (%4, %5, %6 × %7)")
                 .arg(NomWidget(w), t.isEmpty() ? QString() : QStringLiteral(" « %1 »").arg(QString(t).replace(u'\n', u' ')),
                      defaut)
                 .arg(dansFenetre.x())
                 .arg(dansFenetre.y())
                 .arg(dansFenetre.width())
                 .arg(dansFenetre.height());
    }
    return r;
}

// Adds up over the whole run and is not emptied by EcrireGalerie; the program reads it at the end
// to choose its exit code.
QStringList& TextesCoupesGalerie()
{
    static QStringList coupes;
    return coupes;
}

// Returns true so that a constant of a sheet's unit can be initialised with the call, which
// registers the check before main runs.
bool InscrireVerification(TxVerificationPlanche verifier)
{
    Verifications().append(std::move(verifier));
    return true;
}

// Filled with what the registered checks return, each line opened by the name of the picture
// concerned; kept apart from the cut texts, as no list of exceptions applies to it.
QStringList& DefautsGalerie()
{
    static QStringList defauts;
    return defauts;
}

// Adapts a simple builder to the register. The builder is told whether the sheet is live, and may
// return a function to run once the sheet shows, or an empty one if there is nothing left to do.
bool InscrirePlanche(const QString& nom, QSize taille, TxConstructionPlanche construire)
{
    Planches().append({nom, taille, [construire](TxVue* vue, QVector<TxSurimpression>* surimpressions) {
                           const std::function<void()> apres = construire(vue, surimpressions == nullptr);
                           if (!apres)
                               return;
                           if (surimpressions)
                               surimpressions->append({[apres]() -> QWidget* {
                                                           apres();
                                                           return nullptr;
                                                       },
                                                       nullptr, QPoint(), true, {}, true});
                           else
                               QTimer::singleShot(0, vue, apres);
                       }});
    return true;
}

// In register order, for the message that lists the sheets when an unknown one is asked for.
QStringList NomsPlanches()
{
    QStringList r;
    for (const TxPlanche& p : Planches())
        r << p.Nom;
    return r;
}

namespace {

// The renders of the sheet of that rank, as (dpi, theme), DPI first. In
// one theme, it turns with the rank, and differs between the two DPIs, so
// that every palette is painted over the whole gallery.
QVector<std::pair<int, int>> RendusDe(int rang, bool unTheme)
{
    QVector<std::pair<int, int>> r;
    // In full, 2 DPIs × 6 themes make 12 pictures. In one theme, the sheet of rank 4 takes theme 4
    // at 96 dpi and (4 + 3) % 6 = 1 at 144, so six sheets in a row go through the six themes at
    // both sizes.
    for (int dpi : {96, 144}) {
        if (unTheme)
            r.append({dpi, (rang + (dpi == 144 ? 3 : 0)) % 6});
        else
            for (int id = 0; id < 6; ++id)
                r.append({dpi, id});
    }
    return r;
}

} // namespace

QStringList FichiersAttendus(int part, int parts, bool unTheme)
{
    QStringList r;
    int rang = 0;
    for (const TxPlanche& p : Planches()) {
        // Shares are dealt out in turn: with 4 parts, part 1 takes ranks 1, 5, 9 and so on. The
        // rank has already moved on when the body runs, hence the rang - 1 below.
        if (rang++ % parts != part)
            continue;
        for (const auto& [dpi, id] : RendusDe(rang - 1, unTheme))
            r << NomFichier(p.Nom, id, dpi);
    }
    return r;
}

QStringList EcrireGalerie(const QString& dossier, int part, int parts, bool unTheme)
{
    QDir().mkpath(dossier);
    // Created before the settings are changed, so that it notes the caller's theme; it undoes them
    // on each way out.
    TxForcages forcages;
    // The same day on every sheet, whatever the day of the run.
    DefinirJourCourant(QDate(2026, 3, 14));
    QStringList ecrits;
    int rang = 0;
    for (const TxPlanche& planche : Planches()) {
        if (rang++ % parts != part)
            continue;
        // The rank in the whole register is used, not the place within the share, so a sheet gets
        // the same theme however many parts the run is cut into.
        for (const auto& [dpi, id] : RendusDe(rang - 1, unTheme)) {
            // DPI, theme and style are set before Rendre, which builds the sheet afresh each time:
            // a builder reads the DPI while it places its controls.
            ForcerPixelsParPouce(dpi);
            ChoisirTheme(id);
            AppliquerStyle();
            const QString nom = NomFichier(planche.Nom, id, dpi);
            const QString chemin = QDir(dossier).filePath(nom);
            QStringList coupes, defauts;
            // The sheet is rendered before its file is opened. A file that cannot be written is
            // left out of the result, while its cut texts and defects are still recorded below.
            if (EcrirePng(Rendre(planche, &coupes, &defauts), chemin))
                ecrits << chemin;
            // Exceptions are looked up by the sheet's name, but the report carries the picture's
            // name without ".png", which tells the theme and the DPI too.
            for (const QString& c : coupes)
                if (!CoupeAdmise(planche.Nom, c))
                    TextesCoupesGalerie() << QStringLiteral("%1 : %2").arg(nom.chopped(4), c);
            for (const QString& d : defauts)
                DefautsGalerie() << QStringLiteral("%1 : %2").arg(nom.chopped(4), d);
        }
    }
    return ecrits;
}

QStringList FichiersManquants(const QString& dossier, int part, int parts, bool unTheme)
{
    // Must be called with the same share and theme mode as EcrireGalerie, or it looks for pictures
    // that run never had to write.
    QStringList manquants;
    for (const QString& f : FichiersAttendus(part, parts, unTheme))
        if (!PngLisible(QDir(dossier).filePath(f)))
            manquants << f;
    return manquants;
}

bool PngLisible(const QString& chemin)
{
    // A first look at the header alone: a file that is absent, is no PNG or has an empty size is
    // refused before being read whole.
    QImageReader lecteur(chemin, "PNG");
    if (!lecteur.canRead() || !lecteur.size().isValid() || lecteur.size().isEmpty())
        return false;
    // The whole file as written, without decoding it again: the signature,
    // then each chunk whole with its CRC, the image data, the end chunk last.
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray o = f.readAll();
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    // Eight bytes are compared, which leaves out the zero that ends the string literal.
    if (o.size() < 8 || std::memcmp(o.constData(), signature, 8) != 0)
        return false;
    const auto* d = reinterpret_cast<const unsigned char*>(o.constData());
    qsizetype i = 8;
    bool donnees = false;
    // A chunk takes at least 12 bytes: 4 for the length, 4 for the type and 4 for the CRC, with
    // the data between the last two.
    while (i + 12 <= o.size()) {
        // The length is written with its highest byte first: 00 00 00 0D gives 13.
        const quint32 n = (quint32(d[i]) << 24) | (quint32(d[i + 1]) << 16) | (quint32(d[i + 2]) << 8) | quint32(d[i + 3]);
        // Checked before the CRC is read, so that a file cut short or a false length does not lead
        // past the end of the buffer. The loop's condition keeps the subtraction from going below
        // zero.
        if (n > quint32(o.size() - i - 12))
            return false;
        const unsigned char* type = d + i + 4;
        const unsigned char* c = type + 4 + n;
        const quint32 attendu = (quint32(c[0]) << 24) | (quint32(c[1]) << 16) | (quint32(c[2]) << 8) | quint32(c[3]);
        // The CRC covers the type and the data but not the length, hence n + 4 bytes starting at
        // the type.
        if (png_uint_32(crc32(crc32(0L, nullptr, 0), type, uInt(n + 4))) != attendu)
            return false;
        donnees = donnees || std::memcmp(type, "IDAT", 4) == 0;
        i += 12 + qsizetype(n);
        // The end chunk settles it: image data must have come before, and the file must stop right
        // there, so bytes left after it make the file refused.
        if (std::memcmp(type, "IEND", 4) == 0)
            return donnees && i == o.size();
    }
    // The bytes ran out before an end chunk was met, as in a file whose writing was interrupted.
    return false;
}

// Builds the sheet in a window that the caller owns and has to show. The name is compared without
// regard to case, and an unknown one gives null.
QWidget* PlancheVivante(const QString& nom)
{
    for (const TxPlanche& planche : Planches()) {
        if (planche.Nom.compare(nom, Qt::CaseInsensitive) != 0)
            continue;
        auto* fenetre = new QWidget;
        fenetre->setWindowTitle(QStringLiteral("Galerie : %1").arg(planche.Nom));
        auto* disposition = new QVBoxLayout(fenetre);
        disposition->setContentsMargins(0, 0, 0, 0);
        auto* vue = new TxVue(fenetre);
        disposition->addWidget(vue);
        const int ppp = PixelsParPouce(nullptr);
        fenetre->resize(Echelle(planche.Taille.width(), ppp), Echelle(planche.Taille.height(), ppp));
        // Null in place of the overlays asks for the live form: builders then leave out the forced
        // states, and a registered sheet runs its closing function from the event loop.
        planche.Construire(vue, nullptr);
        return fenetre;
    }
    return nullptr;
}

} // namespace zov::test
