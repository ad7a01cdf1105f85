// Sheet "navigation" of the gallery: the rail expanded, collapsed and
// scrolled, the header with its announcement and weather, the tabs, and the
// command palette over its veil. Live (galerie --vivant navigation), it runs
// on a scratch copy of the model with a test administrator and three
// processing entries saved through the menu's data unit.
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/MenuTraitements.h"
#include "core/Session.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Registre.h"
#include "ui/shell/EnTete.h"
#include "screens/28-statistics/data/Meteo.h"
#include "ui/shell/Navigation.h"
#include "ui/shell/Onglets.h"
#include "ui/shell/Palette.h"
#include "ui/shell/Rail.h"
#include "ui/shell/Traitements.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_navigation {

// What the sheet changed in the process, put back with the window.
class TxEtatPlanche : public QObject {
public:
    using QObject::QObject;
    // Runs when the sheet's view deletes its children. The hook goes first, then the session, then
    // the connection; the scratch folder goes last, since members are destroyed after this body.
    ~TxEtatPlanche() override
    {
        // In the live sheet this hook holds a lambda with raw pointers to the sheet's widgets, so
        // it must not outlive them.
        SurOuvrirEcran = nullptr;
        Session().Fermer();
        // Dossier is filled only once the connection has opened, so a null pointer means that this
        // sheet has no connection to close.
        if (Dossier)
            Connexion().Fermer();
        TxMeteo::Reinitialiser();
        TxNavigation::Liberer();
    }
    // Owns the folder of the scratch copy; deleting it removes the database file, which must be
    // closed by then.
    std::unique_ptr<QTemporaryDir> Dossier;
};

// Opens a session in memory for a user flagged as administrator, without reading an account. No
// company is set: Cadre gives the header its texts itself.
void Administrateur()
{
    TxUtilisateur u;
    u.Id = 1;
    u.Code = QStringLiteral("ADMIN");
    u.Nom = QStringLiteral("Camille Martin");
    u.EstAdmin = true;
    Session().Ouvrir(u);
}

// ZOV_MODELE wins when it holds something; unset or empty, it falls back to Modele.FDB beside the
// executable.
QString ModeleDesEssais()
{
    const QString env = qEnvironmentVariable("ZOV_MODELE");
    if (!env.isEmpty())
        return env;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Modele.FDB");
}

// Live: a scratch dossier whose menu holds a screen, a program and an
// address around a separator.
void OuvrirDossier(TxEtatPlanche* etat)
{
    const QString modele = ModeleDesEssais();
    // Held locally until the connection is open: an early return deletes the folder and leaves
    // etat untouched.
    auto dossier = std::make_unique<QTemporaryDir>();
    const QString chemin = dossier->path() + QStringLiteral("/GALERIE.FDB");
    // A missing model or a failed copy is not fatal: the message goes to stderr, and
    // PlancheNavigation fills an empty menu from memory instead.
    if (!QFileInfo::exists(modele) || !QFile::copy(modele, chemin)) {
        std::fprintf(stderr, "Base modèle introuvable (%s) : menu Traitements d'exemple en mémoire\n", modele.toUtf8().constData());
        return;
    }
    // The copy takes the model's permissions, which may be read-only, while the entries below have
    // to be saved in it.
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
    TxParamsConnexion p;
    p.Chemin = chemin;
    Connexion().Ouvrir(p);
    // From here on etat owns the folder, and its destructor closes the connection.
    etat->Dossier = std::move(dossier);
    // Saves one entry through the data unit, starting from the blank one it supplies. A separator
    // passes its sort alone, the other four texts being empty.
    const auto ajouter = [](const char16_t* sorte, const char16_t* libelle, const char16_t* cible, const char16_t* arguments,
                            const char16_t* mots) {
        TxTraitementMenu e = TxMenuTraitements::Nouvelle();
        e.Sorte = QString::fromUtf16(sorte);
        e.Libelle = QString::fromUtf16(libelle);
        e.Cible = QString::fromUtf16(cible);
        e.Arguments = QString::fromUtf16(arguments);
        e.MotsCles = QString::fromUtf16(mots);
        TxMenuTraitements::Enregistrer(e);
    };
    ajouter(u"ECRAN", u"Devis en attente", u"VENTES.DEVIS", u"", u"relance devis");
    ajouter(u"PROGRAMME", u"Chemin de la base", u"/usr/bin/printf", u"\"Base : %s\\n\" %BASE%", u"copie sauvegarde nocturne");
    ajouter(u"SEPARATEUR", u"", u"", u"", u"");
    ajouter(u"ADRESSE", u"Catalogue du grossiste", u"https://www.exemple.fr/catalogue", u"", u"pieces grossiste");
    // Loaded after the four saves, so that the menu shows them; PlancheNavigation then looks at
    // the children of TRAIT.
    ChargerTraitements();
}

// The same four entries without a database. The separator takes the third place and has no key,
// hence TRAIT.T1, T2 and T4. The still sheet activates and reveals TRAIT.T2 by that key, so the
// two must change together.
void TraitementsEnMemoire()
{
    Navigation().DefinirTraitements({
        {QStringLiteral("TRAIT.T1"), QStringLiteral("Devis en attente"), QStringLiteral("ECRAN"), QStringLiteral("VENTES.DEVIS"), {}, QStringLiteral("relance devis"), false},
        {QStringLiteral("TRAIT.T2"), QStringLiteral("Chemin de la base"), QStringLiteral("PROGRAMME"), QStringLiteral("/usr/bin/printf"), {},
         QStringLiteral("copie sauvegarde nocturne"), false},
        {{}, {}, {}, {}, {}, {}, true},
        {QStringLiteral("TRAIT.T4"), QStringLiteral("Catalogue du grossiste"), QStringLiteral("ADRESSE"), QStringLiteral("https://www.exemple.fr"), {},
         QStringLiteral("pieces grossiste"), false},
    });
}

// Sends the move straight to the widget, p being in its own coordinates. The real pointer stays
// where it is, so several widgets can look hovered in one picture.
void Survoler(QWidget* w, QPoint p)
{
    QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// A main window in small: rail, header, tabs and a work area.
struct TxCadre {
    // Parent of the four others, and itself a child of the widget given to Cadre: Qt's parents own
    // them all. The structure holds plain pointers, so the lambdas may copy it freely.
    QWidget* Fond = nullptr;
    TxRail* Rail = nullptr;
    // The window header, named whole: a sheet of the same batch includes the
    // payments' test header, whose zov::test::TxEnTete would be found first.
    zov::TxEnTete* Tete = nullptr;
    TxOnglets* Onglets = nullptr;
    QWidget* Travail = nullptr;
};

class TxTravail : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The colour is read at each paint, so a repaint after a change of theme picks up the new one.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), VersQColor(Couleurs().Surface));
    }
};

// Places the parts by hand, without a layout: the rail keeps its own width and takes the full
// height, the header and the tabs keep their own heights, and the work area gets what is left. The
// zone is in the parent's coordinates, the parts in those of Fond.
TxCadre Cadre(QWidget* parent, QRect zone)
{
    TxCadre c;
    c.Fond = new QWidget(parent);
    c.Fond->setGeometry(zone);
    c.Rail = new TxRail(c.Fond);
    c.Rail->setGeometry(0, 0, c.Rail->width(), zone.height());
    const int x = c.Rail->width();
    c.Tete = new zov::TxEnTete(c.Fond);
    c.Tete->setGeometry(x, 0, zone.width() - x, c.Tete->height());
    c.Onglets = new TxOnglets(c.Fond);
    c.Onglets->setGeometry(x, c.Tete->height(), zone.width() - x, c.Onglets->height());
    c.Travail = new TxTravail(c.Fond);
    const int y = c.Tete->height() + c.Onglets->height();
    c.Travail->setGeometry(x, y, zone.width() - x, zone.height() - y);
    c.Tete->SetNomUtilisateur(QStringLiteral("Camille Martin"));
    c.Tete->SetInitiales(QStringLiteral("CM"));
    c.Tete->SetInfoSociete(QStringLiteral("Garage du Centre"));
    c.Tete->SetDemande(Traduire(QStringLiteral("Demandez-moi")));
    // A handler that does nothing; Relier replaces it in the live window.
    c.Onglets->OnListe = [](QObject*) {};
    return c;
}

// Adds six tabs in a fixed order that the still sheet counts on: its hover of tab 3 falls on the
// invoice, after ACCUEIL (0), VENTES.DEVIS (1) and TIERS.CLIENTS (2).
void OngletsTypes(TxOnglets* o)
{
    TxNavigation& nav = Navigation();
    const auto ajouter = [&](const char* cle, bool fermable, bool apercu) {
        // The node is used without a test, so each key given here must exist in the menu.
        const TxNoeudNav* n = nav.Trouver(QString::fromLatin1(cle));
        return o->Ajouter(n->Cle, n->TitreOnglet(), nullptr, fermable, GlypheDeRubrique(n->Cle), apercu);
    };
    ajouter("ACCUEIL", false, false);
    const int devis = ajouter("VENTES.DEVIS", true, false);
    ajouter("TIERS.CLIENTS", true, true);
    // A record's tab: its key is the screen's plus "#142", which is no menu key, so title and icon
    // are given by hand.
    o->Ajouter(QStringLiteral("VENTES.FACTURES#142"), QStringLiteral("Facture FA-2026-0142"), nullptr, true, GlypheDeRubrique(QStringLiteral("VENTES")), false);
    ajouter("STOCKS.SITUATION", true, false);
    ajouter("CATALOGUE.ARTICLES", true, false);
    // Activated last, by the index kept when the tab was added; the later tabs come after it and
    // do not shift it.
    o->Activer(devis);
}

// The live wiring of a main window: opening a node, the palette, themes.
void Relier(TxCadre c, TxPaletteCommandes* palette)
{
    // The one path for the rail, the palette and the SurOuvrirEcran hook. The special entries are
    // sorted out first, and what remains opens a tab. A null node, as from a key that was not
    // found, does nothing.
    const auto ouvrir = [c](TxNoeudNav* n) {
        if (!n)
            return;
        // Must come before the test on the "SYS." prefix, which would otherwise answer this entry
        // with a message.
        if (n->Cle == QLatin1String("SYS.QUITTER")) {
            c.Fond->window()->close();
            return;
        }
        if (n->Cle.startsWith(QLatin1String("SYS.")) || n->Cle == QLatin1String("ADMIN.DOSSIERS")) {
            Informer(Format(Traduire(QStringLiteral("« %s » revient à la fenêtre principale.")), {n->Libelle}));
            return;
        }
        // A section the user can fill but that has no entry yet has nothing to run, so it gets its
        // own answer.
        if (n->Parametrable && !n->AUneEntree()) {
            OuvrirTraitementsVide();
            return;
        }
        if (EstTraitement(n)) {
            ExecuterTraitement(n, c.Fond->window());
            return;
        }
        // A screen already open is just activated again: one key, one tab.
        int i = c.Onglets->IndexDe(n->Cle);
        if (i < 0) {
            // A plain click reuses the preview tab, a click with Ctrl adds one. With six tabs and
            // the preview at 2, the first gives index 2; the second makes seven tabs and gives
            // index 6.
            const int apercu = c.Onglets->IndexApercu();
            if (apercu >= 0 && !c.Rail->CtrlAuClic())
                c.Onglets->Remplacer(apercu, n->Cle, n->TitreOnglet(), nullptr, GlypheDeRubrique(n->Cle));
            else
                c.Onglets->Ajouter(n->Cle, n->TitreOnglet(), nullptr, true, GlypheDeRubrique(n->Cle), true);
            // Repeats the condition above, to find the tab that was just replaced or added.
            i = apercu >= 0 && !c.Rail->CtrlAuClic() ? apercu : c.Onglets->Nombre() - 1;
        }
        c.Onglets->Activer(i);
        c.Rail->Reveler(n->Cle);
    };
    c.Rail->OnSelection = [ouvrir](QObject*, TxNoeudNav* n) { ouvrir(n); };
    palette->OnChoix = [ouvrir](QObject*, TxNoeudNav* n) { ouvrir(n); };
    SurOuvrirEcran = [ouvrir](const QString& cle) { ouvrir(Navigation().Trouver(cle)); };
    c.Tete->OnRecherche = [palette](QObject*) { palette->Afficher(); };
    c.Tete->OnTheme = [](QObject*, int sens) {
        // Steps through six themes in a ring. From theme 0 with a step of -1, (0 - 1 + 6) % 6
        // gives 5; without the + 6, C++ would give -1.
        ChoisirTheme((ThemeCourant() + sens + 6) % 6);
        AppliquerStyle();
        MajThemeFenetres();
    };
    // Keeps the header and the rail in step with the active tab; with no tab left, both receive
    // empty texts.
    c.Onglets->OnChangement = [c](QObject*) {
        const TxOnglet* a = c.Onglets->Actif();
        // Cuts the record's part of the key: "VENTES.FACTURES#142" is looked up as
        // "VENTES.FACTURES".
        const TxNoeudNav* n = a ? Navigation().Trouver(a->Cle.section(u'#', 0, 0)) : nullptr;
        c.Tete->Definir(n ? n->Rubrique() : QString(), a ? a->Titre : QString());
        c.Rail->SetCleActive(a ? a->Cle : QString());
    };
    c.Onglets->OnListe = [c](QObject*) {
        QStringList titres;
        for (int i = 0; i < c.Onglets->Nombre(); ++i)
            titres << c.Onglets->Onglet(i)->Titre;
        Informer(TxPhrase::DuProgramme(titres.join(QLatin1Char('\n'))), Traduire(QStringLiteral("Onglets ouverts")));
    };
    // The shortcuts belong to the top-level window, while the palette and the rail are the
    // contexts of the connections: these end with the widget they act on.
    auto* ctrlK = new QShortcut(QKeySequence(QStringLiteral("Ctrl+K")), c.Fond->window());
    QObject::connect(ctrlK, &QShortcut::activated, palette, [palette] { palette->Afficher(); });
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), c.Fond->window());
    QObject::connect(f9, &QShortcut::activated, c.Rail, [c] { c.Rail->SetReduit(!c.Rail->Reduit()); });
}

// Builds the sheet and returns the step left for afterwards: scrolling, hovering and typing need
// widgets that already have their places.
std::function<void()> PlancheNavigation(TxVue* vue, bool vivant)
{
    auto* etat = new TxEtatPlanche(vue);
    // Released before the session opens, so that nothing below works on nodes left by an earlier
    // sheet.
    TxNavigation::Liberer();
    Administrateur();
    TxMeteo::Reinitialiser();
    if (vivant)
        OuvrirDossier(etat);
    // True for the still sheet, and for a live one whose scratch copy failed.
    if (Navigation().Trouver(QStringLiteral("TRAIT"))->NbEnfants() == 0)
        TraitementsEnMemoire();
    // One reading for the headers: they lay it out at their first size.
    TxTacheMeteo::Publier(17.6, 2, QStringLiteral("Lyon"));
    // Delivers the pending events while no header exists yet.
    QCoreApplication::processEvents();
    const int ppp = PixelsParPouce(vue);
    const auto e = [ppp](int v) { return Echelle(v, ppp); };

    if (vivant) {
        TxCadre c = Cadre(vue, QRect(0, 0, e(1500), e(900)));
        auto* palette = new TxPaletteCommandes(c.Fond);
        OngletsTypes(c.Onglets);
        c.Tete->SetAnnonce(QStringLiteral("Version 1.4 disponible"));
        Relier(c, palette);
        // Called by hand: OngletsTypes activated its tab before Relier set this handler, so the
        // header and the rail have not heard of it.
        c.Onglets->OnChangement(c.Onglets);
        return [c] { c.Rail->Reveler(QStringLiteral("VENTES.DEVIS")); };
    }

    // The open section is one for every rail: Traitements, with the entries.
    Navigation().Trouver(QStringLiteral("TRAIT"))->Deplie = true;

    // 1. A main window: rail expanded and overflowing, header with the
    // announcement and the weather, tabs with a preview and the list button.
    TxCadre principal = Cadre(vue, QRect(0, 0, e(1500), e(620)));
    principal.Tete->Definir(QStringLiteral("Ventes"), QStringLiteral("Liste Devis"));
    principal.Tete->SetAnnonce(QStringLiteral("Version 1.4 disponible"));
    OngletsTypes(principal.Onglets);
    principal.Rail->SetCleActive(QStringLiteral("TRAIT.T2"));

    // 2. The rail collapsed, the rail scrolled to its end, a header without
    // room for the wordmark, tabs with a hovered cross, a search that finds
    // nothing.
    const int y2 = e(640);
    auto* reduit = new TxRail(vue);
    // Collapsed before its geometry is set, because the next line reads its width.
    reduit->SetReduit(true);
    reduit->setGeometry(0, y2, reduit->width(), e(520));
    reduit->SetCleActive(QStringLiteral("VENTES"));
    auto* defile = new TxRail(vue);
    defile->setGeometry(e(76), y2, defile->width(), e(520));
    auto* etroit = new zov::TxEnTete(vue);
    // Starts at 332 and is 1168 wide, which ends at 1500, the sheet's full width.
    etroit->setGeometry(e(332), y2, e(1168), etroit->height());
    etroit->Definir(QStringLiteral("Financier"), QStringLiteral("Relevés de factures des clients en compte, regroupés par période"));
    etroit->SetNomUtilisateur(QStringLiteral("Dominique Lefèvre-Garnier"));
    etroit->SetInitiales(QStringLiteral("DL"));
    etroit->SetInfoSociete(QStringLiteral("Carrosserie des Alpes"));
    etroit->SetDemande(Traduire(QStringLiteral("Demandez-moi")));
    auto* bande = new TxOnglets(vue);
    bande->setGeometry(e(332), y2 + e(76), e(1168), bande->height());
    bande->Ajouter(QStringLiteral("ACCUEIL"), QStringLiteral("Accueil"), nullptr, false, 0xE80F, false);
    bande->Ajouter(QStringLiteral("FINANCIER.RELEVES_CLIENTS"), QStringLiteral("Relevés de factures"), nullptr, true, 0xE825, false);
    bande->Ajouter(QStringLiteral("TIERS.CLIENTS#411"), QStringLiteral("Client : Transports Rhône-Alpes Logistique"), nullptr, true, 0xE716, true);
    bande->Activer(1);
    // The palette finding nothing, over a work area.
    auto* zone = new TxTravail(vue);
    // 134 + 386 = 520, so the area ends level with the two rails on its left.
    zone->setGeometry(e(332), y2 + e(134), e(1168), e(386));
    auto* rien = new TxPaletteCommandes(zone);

    // 3. The palette over its veil, "fact" typed, in a window of its own.
    const int y3 = e(1180);
    // The second row ends at 640 + 520 = 1160 and this one at 1180 + 560 = 1740, within the
    // sheet's 1760.
    TxCadre fond = Cadre(vue, QRect(0, y3, e(1500), e(560)));
    fond.Tete->Definir(QStringLiteral("Tiers"), QStringLiteral("Liste Clients"));
    OngletsTypes(fond.Onglets);
    auto* palette = new TxPaletteCommandes(fond.Fond);

    return [=] {
        // Revealed before the hover, as this can scroll the rail and so move the zone that ZoneDe
        // gives.
        principal.Rail->Reveler(QStringLiteral("TRAIT.T2"));
        Survoler(principal.Rail, principal.Rail->ZoneDe(QStringLiteral("STATS")).center());
        defile->SetOffsetY(defile->HauteurContenu());
        // The bar's zone is asked after the scroll, so the pointer lands where the bar then is.
        Survoler(defile, defile->ZoneBarre().center());
        Survoler(principal.Onglets, principal.Onglets->Onglet(3)->Zone.center());
        Survoler(bande, bande->Onglet(2)->ZoneFermer.center());
        Survoler(principal.Tete, principal.Tete->ZoneTheme().center());
        rien->Afficher();
        // The keys go straight to this field, so both palettes can be typed in, whichever has the
        // focus.
        QTest::keyClicks(rien->Edit(), QStringLiteral("xqzw"));
        palette->Afficher();
        QTest::keyClicks(palette->Edit(), QStringLiteral("fact"));
        QTest::keyClick(palette->Edit(), Qt::Key_Down);
    };
}

// Initialising this constant is what registers the sheet, before main runs; nothing reads the
// value.
[[maybe_unused]] const bool Inscrite = InscrirePlanche(QStringLiteral("navigation"), QSize(1500, 1760), PlancheNavigation);

} // namespace galerie_planche_navigation

} // namespace zov::test
