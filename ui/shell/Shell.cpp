// The main window's parts, its creation, the opening and closing of views,
// the tab events and the keyboard.
#include "ui/shell/Shell.h"
#include "ui/forms/BandeauConnexion.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/forms/EnvoiCourriels.h"
#include "core/Connexion.h"
#include "core/Reconnexion.h"
#include "core/SuiviEnregistrements.h"
#include "core/Format.h"
#include "core/Journal.h"
#include "core/Langue.h"
#include "core/Session.h"
#include "platform/rtl/Exception.h"
#include "core/MenuTraitements.h"
#include "ui/foundation/CrochetPreferences.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/VueAConstruire.h"
#include "ui/shell/EnTete.h"
#include "ui/shell/Fenetre.h"
#include "ui/shell/Fiche.h"
#include "ui/shell/Navigation.h"
#include "ui/shell/Onglets.h"
#include "ui/shell/OngletsOuverts.h"
#include "ui/shell/Palette.h"
#include "ui/shell/Rail.h"
#include "ui/shell/Relais.h"
#include "ui/shell/Traitements.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

namespace zov {

namespace {

// Keys are compared without regard to case; b must be plain Latin-1 text.
bool MemeCle(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// The background is filled from the palette, so the panel takes the Window colour that MajCouleurs
// sets.
QWidget* Panneau(QWidget* parent)
{
    auto* p = new QWidget(parent);
    p->setAutoFillBackground(true);
    return p;
}

// The host of the tabs' views: the view shown follows its size, as the
// window grows or shrinks.
class TxHoteVues : public QWidget {
public:
    explicit TxHoteVues(QWidget* parent) : QWidget(parent) { setAutoFillBackground(true); }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        // Hidden views are skipped and get their size from OngletsChangement when their tab comes
        // forward. The test is isHidden and not isVisible, so a view already shown inside a window
        // that is not yet on screen is sized too.
        for (TxVue* v : findChildren<TxVue*>(Qt::FindDirectChildrenOnly))
            if (!v->isHidden())
                v->setGeometry(rect());
    }
};

// The node of a view's key, or of that key cut at its last "." and so on.
TxNoeudNav* NoeudDeCle(QString cle)
{
    // For "A.B.C" the keys tried are "A.B.C", "A.B" and "A"; the first one the tree holds wins.
    // The key is taken by value because it is shortened on the way.
    while (!cle.isEmpty()) {
        if (TxNoeudNav* n = Navigation().Trouver(cle))
            return n;
        const int point = cle.lastIndexOf(u'.');
        if (point < 0)
            break;
        cle.truncate(point);
    }
    return nullptr;
}

} // namespace

// The widgets are built first, then the callbacks between them, then the numbered steps that use
// both. The global hooks come near the end, once the parts they reach exist.
TfrmShell::TfrmShell(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmShell"));
    const int dpi = PixelsParPouce(this);
    resize(Echelle(1360, dpi), Echelle(860, dpi));

    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    railNav = new TxRail(this);
    h->addWidget(railNav);
    pnlTravail = Panneau(this);
    // The stretch of 1 gives this panel the width the rail leaves, so it widens when the rail is
    // collapsed.
    h->addWidget(pnlTravail, 1);
    auto* v = new QVBoxLayout(pnlTravail);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    entete = new TxEnTete(pnlTravail);
    v->addWidget(entete);
    bandeauConnexion = new TxBandeauConnexion(pnlTravail);
    bandeauConnexion->setFixedHeight(TxBandeauConnexion::HauteurStandard(dpi));
    v->addWidget(bandeauConnexion);
    onglets = new TxOnglets(pnlTravail);
    v->addWidget(onglets);
    pnlHote = new TxHoteVues(pnlTravail);
    v->addWidget(pnlHote, 1);
    // The palette is in no layout: it is a child of the window itself, hidden until Afficher is
    // called.
    palCommandes = new TxPaletteCommandes(this);
    palCommandes->hide();

    mnuUtilisateur = new QMenu(this);
    miSociete = mnuUtilisateur->addAction(Traduire("Changer de dossier..."));
    miMotDePasse = mnuUtilisateur->addAction(Traduire("Modifier mon mot de passe..."));
    // The sends of the session: what goes, and how each message ended.
    connect(mnuUtilisateur->addAction(Traduire("Envois de courriels...")), &QAction::triggered, this, [] { xMontrerEnvois(); });
    miTheme = mnuUtilisateur->addMenu(Traduire("Thème"));
    mnuUtilisateur->addSeparator();
    miAPropos = mnuUtilisateur->addAction(Traduire("À propos de Zov Rorade..."));
    mnuUtilisateur->addSeparator();
    miDeconnexion = mnuUtilisateur->addAction(Traduire("Se déconnecter"));
    miQuitter = mnuUtilisateur->addAction(Traduire("Quitter"));
    connect(miSociete, &QAction::triggered, this, [this] { ChangerDeDossier(); });
    connect(miDeconnexion, &QAction::triggered, this, [this] { Deconnecter({}); });
    connect(miQuitter, &QAction::triggered, this, [this] { close(); });
    // Nothing happens when no unit has set the hook.
    connect(miMotDePasse, &QAction::triggered, this, [] {
        if (SurChangerMotDePasse)
            SurChangerMotDePasse();
    });
    connect(miAPropos, &QAction::triggered, this, [this] { MontrerAPropos(); });

    // A node without a key opens nothing. Ctrl held at the press becomes nouvelOnglet, which asks
    // for a pinned tab instead of the preview one.
    railNav->OnSelection = [this](QObject*, TxNoeudNav* n) {
        if (n && !n->Cle.isEmpty())
            Ouvrir(n->Cle, railNav->CtrlAuClic());
    };
    railNav->OnBasculeReduit = [this](QObject*) { entete->update(); };
    palCommandes->OnChoix = [this](QObject*, TxNoeudNav* n) {
        if (n)
            Ouvrir(n->Cle);
    };
    entete->OnRecherche = [this](QObject*) { palCommandes->Afficher(); };
    entete->OnUtilisateur = [this](QObject*) {
        // The menu opens 220 units, scaled to the screen, from the right edge of the header and 4
        // pixels above its bottom.
        const QPoint p = entete->mapToGlobal(QPoint(entete->width() - Echelle(220, PixelsParPouce(this)), entete->height() - 4));
        OuvrirMenu(mnuUtilisateur, p.x(), p.y());
    };
    onglets->OnChangement = [this](QObject*) { OngletsChangement(); };
    onglets->OnFermeture = [this](QObject*, int index, bool& permettre) { OngletsFermeture(index, permettre); };

    // 1. Caption; 2. header and incident reporting.
    MajTitre();
    entete->OnTheme = [this](QObject*, int sens) { BasculerTheme(sens); };
    entete->SetDemande(Traduire("Demandez-moi"));
    entete->OnDemande = [this](QObject*) { ClicDemande(); };
    ConfigurerLesIncidents();
    entete->OnAnnonce = [this](QObject*) { ClicAnnonce(); };
    // 3. Colours; 4. placement.
    MajCouleurs();
    RestaurerPlacement();
    // 5. Workstation settings.
    FFichesEnOnglet = TxConnexion::LireDrapeauPoste(QStringLiteral("FichesEnOnglet"), false);
    FOngletApercu = TxConnexion::LireDrapeauPoste(QStringLiteral("OngletApercu"), true);
    bool ok = false;
    // A value that is not a number falls back to 3 lines. The setting applies to the whole
    // application, not just this window.
    const int lignes = TxConnexion::LireReglage(QStringLiteral("Poste"), QStringLiteral("LignesMolette"), QStringLiteral("3")).toInt(&ok);
    QApplication::setWheelScrollLines(ok ? lignes : 3);
    // 6. Theme submenu, tab list; 7. hooks.
    ConstruireMenuTheme();
    onglets->OnListe = [this](QObject*) { ListerOnglets(); };
    PoserCrochets();
    DefinirFenetrePrincipale(this);
    // Touche receives the key by reference and sets it to 0 once it has been consumed.
    new TxApercuTouches(this, [this](int& t, Qt::KeyboardModifiers s) { Touche(t, s); });
}

TfrmShell::~TfrmShell()
{
    FDetruite = true;
    // The hooks go first: a view being destroyed below could otherwise call back into a window
    // that is half gone.
    RetirerCrochets();
    DefinirFenetrePrincipale(nullptr);
    // Views first, while the window's parts they may reach still exist.
    for (int i = onglets->Nombre() - 1; i >= 0; --i)
        delete onglets->Onglet(i)->Vue.data();
}

// These hooks are global functions holding this window's pointer. One added here must also be
// emptied in RetirerCrochets, or it would outlive the window.
void TfrmShell::PoserCrochets()
{
    SurOuvrirEcran = [this](const QString& cle) { Ouvrir(cle); };
    SurOuvrirDevant = [this](const QString& cle) { OuvrirDevant(cle); };
    SurOuvrirFiche = [this](const QString& v, const QString& e, const QString& d) { OuvrirFiche(v, e, d); };
    SurFermerVue = [this](QObject* vue) { FermerVue(vue); };
    SurDonneesChangees = [this](const QString& cle) { NotifierDonneesChangees(cle); };
    SurOuvrirHistorique = [this](const QString& t, int64_t id, const QString& l) { OuvrirHistorique(t, id, l); };
    SurPreferencesEnregistrees = [this](bool multiDepot) {
        // The depot screen is hidden when the preference says there is a single depot; the repaint
        // then shows the change.
        Navigation().Masquer(QStringLiteral("STOCKS.DEPOTS"), !multiDepot);
        update();
        for (QWidget* w : findChildren<QWidget*>())
            w->update();
    };
    SurConnexionRetablie = [this] { ConnexionRetablie(); };
    SurConnexionPerdue = [this] { ConnexionPerdue(); };
    SurIssueConfiee = [this](const TxIssueConfiee& issue) { MontrerIssueConfiee(issue); };
    PoserCrochetCompteModifie();
    PoserCrochetsFenetres();
}

// This list is longer than the assignments of PoserCrochets, since it also empties hooks that
// method does not set directly.
void TfrmShell::RetirerCrochets()
{
    SurOuvrirEcran = nullptr;
    SurOuvrirDevant = nullptr;
    SurOuvrirFiche = nullptr;
    SurFermerVue = nullptr;
    SurDonneesChangees = nullptr;
    SurOuvrirHistorique = nullptr;
    SurPreferencesEnregistrees = nullptr;
    SurFenetreOuverte = nullptr;
    SurOuvrirEnFenetre = nullptr;
    SurTraitementsChanges = nullptr;
    SurEcransDuMenu = nullptr;
    SurConnexionRetablie = nullptr;
    SurConnexionPerdue = nullptr;
    SurIssueConfiee = nullptr;
    SurCompteModifie = nullptr;
}

void TfrmShell::MajCouleurs()
{
    for (QWidget* w : {static_cast<QWidget*>(this), pnlTravail, pnlHote}) {
        // Teinter gives it the workspace background when the theme changes.
        w->setProperty("ZovFondEspace", true);
        // The widget's own palette is copied and one role changed, so its other colours stay as
        // they were.
        QPalette p = w->palette();
        p.setColor(QPalette::Window, VersQColor(Couleurs().FondEspace));
        w->setPalette(p);
    }
    setAutoFillBackground(true);
}

void TfrmShell::MajTitre()
{
    QString titre = QStringLiteral("Zov Rorade");
    // A failure to read the archive state must not stop the window: the title then keeps the bare
    // program name.
    try {
        if (TxConnexion::EstArchiveOuverte())
            titre += QStringLiteral(" - ") + Traduire("dossier d'archive, lecture seule");
    } catch (const std::exception&) {
    }
    setWindowTitle(titre);
}

TxVue* TfrmShell::VueActive() const
{
    // Null when no tab is active, and also when the tab's widget is gone or is not a TxVue;
    // callers test it.
    TxOnglet* o = onglets->Actif();
    return o ? qobject_cast<TxVue*>(o->Vue.data()) : nullptr;
}

// ----- Views -------------------------------------------------------------------

TxVue* TfrmShell::CreerVue(const QString& cle, const QString& titre, bool dansHote)
{
    // A tab's view is born in the host panel: moving a widget tree to another
    // parent sends every widget of it its parent, style and palette changes.
    // A window's view in a hidden holder of the main window, with its style
    // and palette, nothing of it drawn over the tabs meanwhile.
    if (!dansHote && !FPepiniere) {
        // Created at the first view meant for a window, then kept and reused.
        FPepiniere = new QWidget(this);
        FPepiniere->hide();
    }
    QWidget* parent = dansHote ? pnlHote : FPepiniere;
    const TxClasseVue classe = TxRegistreVues::Classe(cle);
    TxVue* vue = classe ? classe(parent) : nullptr;
    // A key without a registered class, or a class that returns nothing, gets a placeholder view,
    // so the result is not null.
    if (!vue)
        vue = new TxVueAConstruire(parent);
    vue->setObjectName(QString());
    vue->SetCle(cle);
    // A title the view gave itself in its constructor wins over the one passed in.
    if (vue->Titre().isEmpty())
        vue->SetTitre(titre);
    if (dansHote) {
        // The factory may have chosen another parent; a tab's view must be a direct child of the
        // host, which looks only there when it resizes.
        if (vue->parentWidget() != pnlHote)
            vue->setParent(pnlHote);
        vue->setGeometry(pnlHote->rect());
    } else {
        // The view leaves the holder without a parent. Until a window takes it, the caller owns it
        // and must delete it if that fails.
        vue->setParent(nullptr);
    }
    vue->hide();
    return vue;
}

// Deletion waits for the event loop because the view may be the one asking to be closed, with its
// own code still running. Taking it out of the host at once keeps resizes from reaching it
// meanwhile.
void TfrmShell::Liberer(TxVue* vue)
{
    if (!vue)
        return;
    vue->hide();
    vue->setParent(nullptr);
    vue->deleteLater();
}

void TfrmShell::OuvrirDevant(const QString& cle)
{
    // The flag is put back when the scope ends, even if Ouvrir throws, so later openings go by
    // their usual rule.
    const QScopedValueRollback<bool> devant(FForcerFenetre, true);
    Ouvrir(cle);
}

void TfrmShell::Ouvrir(const QString& cle, bool nouvelOnglet)
{
    NoterAction(QStringLiteral("ecran ") + cle);
    // These commands are handled before the lookup in the tree, which does not hold the commands
    // of the rail's foot and would make them return without effect.
    if (MemeCle(cle, "ADMIN.DOSSIERS")) {
        if (Session().A(cle, dVoir))
            ChangerDeDossier();
        return;
    }
    if (MemeCle(cle, "SYS.APROPOS")) {
        MontrerAPropos();
        return;
    }
    if (MemeCle(cle, "SYS.DECONNEXION")) {
        Deconnecter({});
        return;
    }
    if (MemeCle(cle, "SYS.QUITTER")) {
        close();
        return;
    }
    TxNoeudNav* noeud = Navigation().Trouver(cle);
    if (!noeud)
        return;
    // From here on the tree's own spelling of the key is used, so a key typed in another case does
    // not lead to a second tab or window.
    const QString k = noeud->Cle;
    if (!Session().A(k, dVoir)) {
        MontrerRefusDroit(k, dVoir);
        return;
    }
    // A configurable heading that has no entry yet has no screen of its own to open.
    if (noeud->Parametrable && !noeud->AUneEntree()) {
        OuvrirTraitementsVide();
        return;
    }
    // A node with a Sorte is something to run, not a screen: it gets neither tab nor window here.
    if (!noeud->Sorte.isEmpty()) {
        PoserFonctionJournal(k);
        ExecuterTraitement(noeud, this);
        return;
    }
    PoserFonctionJournal(k);

    if (EcranEnFenetre(k) || FForcerFenetre) {
        // One window per key: an open one is brought forward instead of creating a second. Its
        // view is also activated when the window was forced by OuvrirDevant.
        if (TxFenetreEcran* f = TxFenetreEcran::Trouver(k)) {
            f->MontrerDevant();
            if (FForcerFenetre && f->Vue())
                f->Vue()->Activer();
            return;
        }
        TxVue* vue = nullptr;
        try {
            vue = CreerVue(k, noeud->TitreOnglet(), false);
        } catch (const std::exception& e) {
            MontrerException(e, {}, EchecDe(Traduire("L'ouverture"), TxObjet::L(Format(Traduire("écran « %s »"), {noeud->Texte()}))));
            return;
        }
        try {
            TxFenetreEcran::CreerPour(vue, k)->MontrerDevant();
        } catch (const std::exception& e) {
            // The exception may come before or after the window took the view. It is deleted here
            // only when no window holds it, which avoids a double deletion.
            if (!TxFenetreEcran::De(vue))
                delete vue;
            MontrerException(e, {}, EchecDe(Traduire("L'ouverture"), TxObjet::L(Format(Traduire("écran « %s »"), {noeud->Texte()}))));
            return;
        }
        railNav->Reveler(k);
        return;
    }

    int index = onglets->IndexDe(k);
    if (index < 0) {
        TxVue* vue = nullptr;
        try {
            vue = CreerVue(k, noeud->TitreOnglet(), true);
        } catch (const std::exception& e) {
            MontrerException(e, {}, EchecDe(Traduire("L'ouverture"), TxObjet::L(Format(Traduire("écran « %s »"), {noeud->Texte()}))));
            return;
        }
        // The callback is stored in the view and looks the tab up by view, not by index, because
        // indexes shift as tabs close. The first activity in a preview tab pins it, so the next
        // screen opened does not take its place.
        QPointer<TxVue> garde(vue);
        vue->OnActivite = [this, garde](QObject*) {
            if (!garde)
                return;
            for (int i = 0; i < onglets->Nombre(); ++i)
                if (onglets->Onglet(i)->Vue == garde.data())
                    onglets->Epingler(i);
        };
        // With the preview on, opening A and then B by plain clicks leaves one tab, B in the place
        // of A. A Ctrl click or the home screen gets a lasting tab.
        const bool apercu = FOngletApercu && !nouvelOnglet && !MemeCle(k, "ACCUEIL");
        const int glyphe = GlypheDeRubrique(k);
        const int ancien = apercu ? onglets->IndexApercu() : -1;
        TxVue* ancienneVue = ancien >= 0 ? qobject_cast<TxVue*>(onglets->Onglet(ancien)->Vue.data()) : nullptr;
        // The old preview gives way only if its view agrees to close, or if it has none. When it
        // refuses, it stays and the new screen gets a tab of its own.
        if (ancien >= 0 && (!ancienneVue || ancienneVue->DemanderFermeture())) {
            onglets->Remplacer(ancien, k, vue->TitreOnglet(), vue, glyphe);
            // Released after Remplacer, when the tab already points to the new view.
            Liberer(ancienneVue);
            index = ancien;
        } else {
            index = onglets->Ajouter(k, vue->TitreOnglet(), vue, !MemeCle(k, "ACCUEIL"), glyphe, apercu);
        }
    } else if (nouvelOnglet) {
        // The screen was already open: asking for a new tab pins the existing one and does not
        // duplicate it.
        onglets->Epingler(index);
    }
    onglets->Activer(index);
    railNav->Reveler(k);
}

void TfrmShell::OuvrirFiche(const QString& cleVue, const QString& cleEnreg, const QString& cleDroit)
{
    // Without a key of its own for rights, the record is judged by the right of its view.
    const QString droit = cleDroit.isEmpty() ? cleVue : cleDroit;
    if (!Session().A(droit, dVoir)) {
        MontrerRefusDroit(droit, dVoir);
        return;
    }
    // An empty record key means a new record, which needs the right to create on top of the right
    // to see.
    if (cleEnreg.isEmpty() && !ExigerDroit(droit, dCreer))
        return;
    PoserFonctionJournal(droit);
    // Record 42 of view "X.Y" gets "X.Y#42", the same at each opening. A new one gets the time in
    // milliseconds and a counter, as in "X.Y#.1700000000000.3"; the counter keeps two records
    // created in the same millisecond apart.
    const QString cleFenetre = cleVue + u'#'
        + (cleEnreg.isEmpty() ? QStringLiteral(".") + QString::number(QDateTime::currentMSecsSinceEpoch()) + u'.'
               + QString::number(++FCompteurNouveaux)
                              : cleEnreg);
    // Only an existing record can already be open, since the key of a new one has just been made
    // unique. Windows and tabs are both searched, as the setting decides where a record opens but
    // not where to look for it.
    if (!cleEnreg.isEmpty()) {
        if (TxFenetreFiche* f = TxFenetreFiche::Trouver(cleFenetre)) {
            f->MontrerDevant();
            return;
        }
        const int i = onglets->IndexDe(cleFenetre);
        if (i >= 0) {
            onglets->Activer(i);
            return;
        }
    }
    TxVue* vue = nullptr;
    TxVueFiche* fiche = nullptr;
    try {
        vue = CreerVue(cleVue, {}, FFichesEnOnglet);
        fiche = qobject_cast<TxVueFiche*>(vue);
        // A key whose view is not a record form opens nothing and shows no message.
        if (!fiche) {
            delete vue;
            return;
        }
        // The record is loaded before any tab or window exists, so a failure leaves nothing on
        // screen but the error.
        fiche->Ouvrir(cleEnreg);
    } catch (const std::exception& e) {
        // vue is still null when CreerVue itself threw, and deleting null does nothing.
        delete vue;
        MontrerException(e, {}, EchecDe(Traduire("L'ouverture"), TxObjet::La(Traduire("fiche"))));
        return;
    }
    if (FFichesEnOnglet) {
        QPointer<TxVueFiche> garde(fiche);
        // The title can change while the record is open; the tab is found again by its view, then
        // renamed.
        fiche->OnTitreChange = [this, garde](QObject*) {
            if (!garde)
                return;
            for (int i = 0; i < onglets->Nombre(); ++i)
                if (onglets->Onglet(i)->Vue == garde.data())
                    onglets->Renommer(i, garde->TitreOnglet());
        };
        fiche->setGeometry(pnlHote->rect());
        fiche->hide();
        // The last argument keeps a record out of the preview tab, so opening another screen does
        // not replace it.
        const int i = onglets->Ajouter(cleFenetre, fiche->TitreOnglet(), fiche, true, GlypheDeRubrique(cleVue), false);
        onglets->Activer(i);
        return;
    }
    try {
        TxFenetreFiche::CreerPour(fiche, cleFenetre)->MontrerDevant();
    } catch (const std::exception& e) {
        if (!TxFenetreFiche::De(fiche))
            delete fiche;
        MontrerException(e, {}, EchecDe(Traduire("L'ouverture"), TxObjet::La(Traduire("fiche"))));
    }
}

void TfrmShell::FermerVue(QObject* vue)
{
    if (TxFenetreFiche* f = TxFenetreFiche::De(vue)) {
        // The changes are dropped before the close, so that closing does not find them still
        // pending.
        if (TxVueFiche* fiche = f->Fiche())
            fiche->OublierModifications();
        f->close();
        return;
    }
    if (TxFenetreEcran* f = TxFenetreEcran::De(vue)) {
        f->close();
        return;
    }
    for (int i = 0; i < onglets->Nombre(); ++i) {
        if (onglets->Onglet(i)->Vue == vue) {
            // Unlike OngletsFermeture, the view is not asked whether it agrees: the request comes
            // through the hook as already decided. The return follows at once because the indexes
            // have shifted.
            onglets->Retirer(i);
            Liberer(qobject_cast<TxVue*>(vue));
            return;
        }
    }
}

// ----- Tabs --------------------------------------------------------------------

void TfrmShell::OngletsChangement()
{
    // Shows the active tab's view and hides the others. The size is set before showing, since the
    // host does not resize hidden views.
    const int actif = onglets->IndexActif();
    for (int i = 0; i < onglets->Nombre(); ++i)
        if (auto* w = qobject_cast<QWidget*>(onglets->Onglet(i)->Vue.data())) {
            if (i == actif) {
                w->setGeometry(pnlHote->rect());
                w->show();
            } else {
                w->hide();
            }
        }
    if (TxOnglet* o = onglets->Actif()) {
        // The return is said for what is now in front.
        if (!bandeauConnexion->isHidden() && !bandeauConnexion->Perte()
            && (bandeauConnexion->Texte() == TxBandeauConnexion::TexteRetour()
                || bandeauConnexion->Texte() == TxBandeauConnexion::TexteRetourLecture()))
            bandeauConnexion->MontrerRetour(qobject_cast<TxVueFiche*>(o->Vue.data()) != nullptr);
        // The rail's highlight follows the tab in front, whichever way it was brought there.
        railNav->SetCleActive(o->Cle);
        if (auto* vue = qobject_cast<TxVue*>(o->Vue.data())) {
            vue->Activer();
            // The typing goes to the tab's first field, not to a hidden one;
            // again once a screen that builds its fields when shown has them.
            if (!FocusDansVue(vue))
                vue->PrendreFocus();
            QPointer<TxVue> garde(vue);
            // Runs at the next pass of the event loop. By then the view may be closed or hidden
            // behind another tab, hence the guard and the visibility test.
            QTimer::singleShot(0, this, [garde] {
                if (garde && garde->isVisible() && !FocusDansVue(garde))
                    garde->PrendreFocus();
            });
        }
    }
    // Called even when no tab is left, so that the header falls back to the program's name.
    MajEnTete();
}

void TfrmShell::MajEnTete()
{
    TxOnglet* o = onglets->Actif();
    if (!o) {
        entete->Definir({}, QStringLiteral("Zov Rorade"));
        return;
    }
    // A record's tab has a key such as "X.Y#42", which names a tab and not a node. The view's own
    // key is tried next, shortened part by part by NoeudDeCle; failing that, the tab's title is
    // shown without a heading.
    TxNoeudNav* n = Navigation().Trouver(o->Cle);
    if (!n)
        if (auto* vue = qobject_cast<TxVue*>(o->Vue.data()))
            n = NoeudDeCle(vue->Cle());
    if (n)
        entete->Definir(n->Rubrique(), n->Texte());
    else
        entete->Definir({}, o->Titre);
}

void TfrmShell::OngletsFermeture(int index, bool& permettre)
{
    TxOnglet* o = onglets->Onglet(index);
    auto* vue = o ? qobject_cast<TxVue*>(o->Vue.data()) : nullptr;
    // A tab without a view has nothing to ask and may always close.
    if (!vue) {
        permettre = true;
        return;
    }
    // The view can refuse, for which it is asked before anything is undone. If it agrees it is
    // released here, so the tab strip has only the tab to remove.
    permettre = vue->DemanderFermeture();
    if (permettre)
        Liberer(vue);
}

// ----- Keys --------------------------------------------------------------------

void TfrmShell::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The window is maximized at its first show only; a later show keeps the state the person left
    // it in.
    if (FMaximiser && !FPlacementApplique)
        setWindowState(windowState() | Qt::WindowMaximized);
    FPlacementApplique = true;
}

void TfrmShell::Touche(int& touche, Qt::KeyboardModifiers shift)
{
    // Other modifiers are dropped, notably the keypad one, so Ctrl+1 on the numeric keypad is
    // recognised too.
    const Qt::KeyboardModifiers mods = shift & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    // Tested before the active view, which therefore cannot take Ctrl+K for itself.
    if (touche == Qt::Key_K && mods == Qt::ControlModifier) {
        touche = 0;
        palCommandes->Afficher();
        return;
    }
    // While the palette is open the keys are left to it, and no shortcut acts on the tabs behind.
    if (palCommandes->isVisible())
        return;
    // The active view comes before the window's shortcuts and may take F5 or Ctrl+W. Returning
    // true and setting the key to 0 both count as handled.
    if (TxVue* vue = VueActive())
        if (vue->TraiterTouche(touche, shift) || touche == 0) {
            touche = 0;
            return;
        }
    // The key is consumed even when no tab is active.
    if (touche == Qt::Key_W && mods == Qt::ControlModifier) {
        touche = 0;
        if (onglets->IndexActif() >= 0)
            onglets->DemanderFermeture(onglets->IndexActif());
    } else if ((touche == Qt::Key_Tab || touche == Qt::Key_Backtab) && (mods & Qt::ControlModifier)) {
        touche = 0;
        // The direction comes from Shift and not from the key, because Qt reports Shift+Tab as
        // Backtab.
        onglets->Suivant((mods & Qt::ShiftModifier) ? -1 : 1);
    } else if (touche == Qt::Key_O && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        touche = 0;
        ListerOnglets();
    } else if (touche == Qt::Key_F9 && mods == Qt::NoModifier) {
        touche = 0;
        railNav->SetReduit(!railNav->Reduit());
    } else if (touche == Qt::Key_F5 && mods == Qt::NoModifier) {
        touche = 0;
        if (TxVue* vue = VueActive())
            vue->Rafraichir();
    } else if (touche >= Qt::Key_0 && touche <= Qt::Key_9 && mods == Qt::ControlModifier) {
        // Key_3 minus Key_0 is 3, which gives "Ctrl+3". The key is consumed only if a node has
        // that shortcut; otherwise it goes on its way.
        if (TxNoeudNav* n = Navigation().TrouverParRaccourci(QStringLiteral("Ctrl+") + QChar(u'0' + (touche - Qt::Key_0)))) {
            touche = 0;
            Ouvrir(n->Cle);
        }
    }
}

// The zov:: prefix is needed: inside the class the bare name would find this method, which takes
// no argument.
void TfrmShell::ListerOnglets() { zov::ListerOnglets(this); }

} // namespace zov
