/*
 * Edits every preference through two maps keyed by preference: FValeurs holds what is shown,
 * FOrigine what was last read or written. Choosing a theme in the tree refills the grid from
 * FValeurs, so an edit made in one theme is still there after a visit to another. Saving compares
 * the two maps, writes only the keys that differ, then makes the maps equal again. Charger must
 * run before the grid is filled, since it sets the definitions, both maps and the right to change
 * the dossier's settings.
 */
#include "screens/29-settings/Preferences.h"
#include "core/DroitsEnVigueur.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "data/catalogue/Depots.h"
#include "platform/rtl/Exception.h"
#include "screens/29-settings/GrilleProprietes.h"
#include "ui/foundation/Arbre.h"
#include "ui/foundation/CrochetPreferences.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"

#include <QApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace zov {

namespace {

const QString CleMultiDepot = QStringLiteral("STOCK.MULTI_DEPOT");

// Works on its own copy, so the catalogue's entry keeps its untranslated text. The key, the
// default and the codes of the choices are left alone: values are compared and written by them,
// whatever the language.
TxDefinitionPreference Traduite(TxDefinitionPreference d)
{
    d.Libelle = Traduire(d.Libelle);
    d.Aide = Traduire(d.Aide);
    if (!d.Unite.isEmpty())
        d.Unite = Traduire(d.Unite);
    for (TxCodeLibelle& c : d.Choix)
        c.Libelle = Traduire(c.Libelle);
    return d;
}

} // namespace

TxVuePreferences::TxVuePreferences(QWidget* parent) : TxVueFiche(parent)
{
    SetTitre(Traduire("Préférences"));
    FPage = new QWidget;
    FPage->setObjectName(QStringLiteral("Page"));
    FPage->setAutoFillBackground(true);
    QPalette pal = FPage->palette();
    pal.setColor(QPalette::Window, VersQColor(Couleurs().Fond));
    FPage->setPalette(pal);
    FArbre = new TxArbreThemes(FPage);
    FArbre->setObjectName(QStringLiteral("Arbre"));
    FDefil = new QScrollArea(FPage);
    FDefil->setObjectName(QStringLiteral("Defil"));
    FDefil->setFrameShape(QFrame::NoFrame);
    FDefil->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area leaves the grid's size alone: AjusterGrille gives it the viewport's width
    // and its own wanted height, which scrolls when it exceeds the viewport.
    FDefil->setWidgetResizable(false);
    QPalette surface = FDefil->palette();
    surface.setColor(QPalette::Window, VersQColor(Couleurs().Surface));
    FDefil->setPalette(surface);
    FDefil->viewport()->setPalette(surface);
    FDefil->viewport()->setAutoFillBackground(true);
    // Created without a parent: setWidget below makes the scroll area its owner.
    FGrille = new TxGrilleProprietes;
    FGrille->setObjectName(QStringLiteral("Grille"));
    FDefil->setWidget(FGrille);
    FBtDefaut = new TZov_Bouton(FPage);
    FBtDefaut->setObjectName(QStringLiteral("Defaut"));
    FBtDefaut->SetLibelle(Traduire("Valeur par défaut"));
    FBtDefaut->SetGlyphe(GlypheActualiser);
    FEtiAide = new TZov_Etiquette(FPage);
    FEtiAide->setObjectName(QStringLiteral("Aide"));
    FEtiAide->SetRole(TxRoleTexte::rtFaible);
    FEtiAide->SetMultiligne(true);

    FPage->installEventFilter(this);
    // The viewport's own size: the box's resize reaches a filter before its viewport follows.
    FDefil->viewport()->installEventFilter(this);
    // The handlers use the tree, the grid, the help and the button, so they are set once all four
    // exist.
    FArbre->OnSelection = [this](QObject*) { RemplirGrille(); };
    FGrille->OnSelection = [this](QObject*) { MajAide(); };
    FGrille->OnChange = [this](QObject*) { ValeurChange(); };
    FBtDefaut->OnClick = [this](QObject*) { RevenirAuDefaut(); };

    Sections()->Ajouter(QStringLiteral("PREFERENCES"), Traduire("Préférences"), FPage, GlypheReglages);
    DefinirTailleNaturelle(900, 560);
}

// A resize of the page places every child again; one of the viewport only refits the grid. The
// event still goes on to the base.
bool TxVuePreferences::eventFilter(QObject* objet, QEvent* e)
{
    if (e->type() == QEvent::Resize) {
        if (objet == FPage)
            Disposer();
        else if (objet == FDefil->viewport())
            AjusterGrille();
    }
    return TxVueFiche::eventFilter(objet, e);
}

void TxVuePreferences::Disposer()
{
    // A page under 100 pixels wide keeps its layout until a wider resize comes.
    if (!FPage || FPage->width() < 100)
        return;
    const int m = Echelle(16), g = Echelle(12), aide = Echelle(96), hb = Echelle(Mesures().HauteurBouton);
    const int w = FPage->width(), h = FPage->height();
    FArbre->setGeometry(m, m, Echelle(230), std::max(h - 2 * m, Echelle(100)));
    // right() is the last column inside the rectangle, hence the + 1 before the gap.
    const int x = FArbre->geometry().right() + 1 + g;
    // What is left once the margins, gaps, button and help are taken out. Unscaled, with a page
    // 560 high and a button of 32: 560 - 16 - 96 - 12 - 32 - 12 - 16 = 376. The button then starts
    // at 404 and the help at 448, ending at 544, one margin above the bottom.
    const int hd = std::max(h - m - aide - g - hb - g - m, Echelle(100));
    FDefil->setGeometry(x, m, std::max(w - x - m, Echelle(200)), hd);
    FBtDefaut->setGeometry(x, m + hd + g, Echelle(190), hb);
    FEtiAide->setGeometry(x, m + hd + g + hb + g, FDefil->width(), aide);
}

void TxVuePreferences::AjusterGrille() { FGrille->resize(FDefil->viewport()->width(), FGrille->HauteurSouhaitee()); }

void TxVuePreferences::Activer()
{
    TxVueFiche::Activer();
    if (FCharge)
        return;
    // Raised before opening, so an activation arriving during Ouvrir does not open the form twice.
    // Later activations do not reload here, and edits in progress stay.
    FCharge = true;
    Ouvrir(QString());
}

// Escape first rolls up what the grid has unrolled and stops there: the key is set to zero and
// reported as handled. With a modifier, or nothing unrolled, the base decides.
bool TxVuePreferences::TraiterTouche(int& touche, Qt::KeyboardModifiers shift)
{
    if (touche == Qt::Key_Escape && shift == Qt::NoModifier && FGrille->EstDeroule()) {
        FGrille->Enrouler();
        touche = 0;
        return true;
    }
    return TxVueFiche::TraiterTouche(touche, shift);
}

QString TxVuePreferences::TitreOnglet() { return Traduire("Préférences"); }

// Zero when no session is open; Ecrire then skips the user's own preferences.
int32_t TxVuePreferences::IdUtilisateur() const { return Session().EstOuverte() ? Session().Utilisateur().Id : 0; }

// The key is ignored, as the form has one record: the whole catalogue. Both maps receive the same
// values, so a save without an edit finds nothing to write.
void TxVuePreferences::Charger(const QString&)
{
    FPeutDossier = Autorise(QStringLiteral("ADMIN.PREFERENCES"), dModifier);
    const int32_t id = IdUtilisateur();
    FDefs.clear();
    for (const TxDefinitionPreference& d : TxPreferences::Catalogue())
        FDefs << Traduite(d);
    FValeurs.clear();
    FOrigine.clear();
    for (const TxDefinitionPreference& d : FDefs) {
        QString v = d.Portee == ppUtilisateur ? TxPreferences::LireUtilisateur(id, d.Cle, d.Defaut)
                                              : TxPreferences::Lire(d.Cle, d.Defaut);
        // A value no longer admitted shows as the default, written only if changed.
        if (!d.Admet(v))
            v = d.Defaut;
        FValeurs.insert(d.Cle, v);
        FOrigine.insert(d.Cle, v);
    }
    // Set before the tree is filled: the tree's selection leads to MajAide, which reads this state
    // for the default button.
    FGrille->SetLectureSeule(Consultation());
    RemplirArbre();
}

void TxVuePreferences::RemplirArbre()
{
    // Taken before Definir replaces the entries, to find the theme again by code rather than by
    // position.
    const QString garde = FArbre->CodeChoisi();
    QVector<TxEntreeArbre> entrees;
    const QVector<TxThemePreferences> themes = TxPreferences::Themes();
    auto ajouterPortee = [&](TxPorteePreference portee, const QString& code, const QString& libelle, int glyphe) {
        const int debut = int(entrees.size());
        entrees.push_back({true, code, Traduire(libelle), glyphe});
        for (const TxThemePreferences& t : themes) {
            if (t.Portee != portee)
                continue;
            const bool utilise = std::any_of(FDefs.begin(), FDefs.end(), [&](const TxDefinitionPreference& d) {
                return d.Theme.compare(t.Code, Qt::CaseInsensitive) == 0;
            });
            if (utilise)
                entrees.push_back({false, t.Code, Traduire(t.Libelle), 0});
        }
        // A heading with no theme under it is taken back. Starting at 0 with no theme, the size is
        // 1, which is 0 + 1, and the heading goes; with two themes it is 3 and the heading stays.
        if (entrees.size() == debut + 1)
            entrees.removeLast();
    };
    ajouterPortee(ppDossier, QStringLiteral("DOSSIER"), QStringLiteral("Dossier"), GlypheReglages);
    ajouterPortee(ppUtilisateur, QStringLiteral("COMPTE"), QStringLiteral("Mon compte"), GlyphePersonne);
    FArbre->Definir(entrees);
    if (!garde.isEmpty())
        FArbre->Choisir(garde);
    if (FArbre->Index() < 0)
        FArbre->SetIndex(FArbre->PremierTheme());
    // With no theme to choose, the grid and its help are refreshed directly.
    if (FArbre->Index() < 0)
        RemplirGrille();
}

// The order counts: the wanted height is that of the new rows, and the help follows the row
// selected among them.
void TxVuePreferences::RemplirGrille()
{
    FGrille->Definir(LignesTheme(FDefs, FValeurs, FArbre->CodeChoisi(), FPeutDossier, IdUtilisateur()));
    AjusterGrille();
    FDefil->verticalScrollBar()->setValue(0);
    MajAide();
}

void TxVuePreferences::MajAide()
{
    const int i = FGrille->Index();
    if (i < 0) {
        FEtiAide->SetTexte(QString());
        FBtDefaut->setEnabled(false);
        return;
    }
    const TxLignePreference l = FGrille->Ligne(i);
    QString t = l.Def.Aide + QStringLiteral("\r\n");
    if (l.Def.Portee == ppUtilisateur)
        t += Traduire("Votre réglage, sur ce dossier.");
    else {
        t += Traduire("Réglage du dossier, le même pour tous.");
        if (!FPeutDossier)
            t += u' ' + Traduire("Seul un administrateur le modifie.");
    }
    FEtiAide->SetTexte(t);
    FBtDefaut->setEnabled(!l.LectureSeule && !FGrille->LectureSeule());
}

// The value is taken from the selected row, so the row being edited must be the selected one.
void TxVuePreferences::ValeurChange()
{
    const int i = FGrille->Index();
    if (i < 0)
        return;
    const TxLignePreference l = FGrille->Ligne(i);
    FValeurs.insert(l.Def.Cle, l.Valeur);
    if (!EnChargement())
        MarquerModifiee();
}

void TxVuePreferences::RevenirAuDefaut()
{
    const int i = FGrille->Index();
    // MajAide already disables the button in these cases, but the method is public and can be
    // called without it.
    if (i < 0 || FGrille->LectureSeule() || FGrille->Ligne(i).LectureSeule)
        return;
    FGrille->PoserValeur(i, FGrille->Ligne(i).Def.Defaut);
}

// Only a move to NON is checked: from OUI to NON with two active depots is refused, with one it
// passes. A value already NON at loading passes without counting the depots.
bool TxVuePreferences::Valider()
{
    const QString v = FValeurs.value(CleMultiDepot), o = FOrigine.value(CleMultiDepot);
    if (v.compare(QLatin1String("NON"), Qt::CaseInsensitive) == 0 && o.compare(QLatin1String("NON"), Qt::CaseInsensitive) != 0
        && TxDepots::Actifs().size() >= 2) {
        Alerter(TraduirePhrase("Plusieurs dépôts sont actifs : désactivez d'abord les autres dépôts avant de revenir à un seul (un "
                         "dépôt qui a du stock ne se désactive pas)."));
        return false;
    }
    return true;
}

QString TxVuePreferences::Ecrire()
{
    const int32_t id = IdUtilisateur();
    Connexion().DansTransaction([&] {
        for (const TxDefinitionPreference& d : FDefs) {
            const QString v = FValeurs.value(d.Cle), o = FOrigine.value(d.Cle);
            // Case alone is no change: "oui" against "OUI" writes nothing.
            if (v.compare(o, Qt::CaseInsensitive) == 0)
                continue;
            if (d.Portee == ppUtilisateur) {
                if (id <= 0)
                    continue;
                // The default is no own row: the user follows it again.
                if (v.compare(d.Defaut, Qt::CaseInsensitive) == 0)
                    TxPreferences::SupprimerUtilisateur(id, d.Cle);
                else
                    TxPreferences::EcrireUtilisateur(id, d.Cle, v);
            } else if (FPeutDossier) {
                // The dossier's page needs more than one's own settings.
                const TxDroitEnVigueur dossier(QStringLiteral("ADMIN.PREFERENCES"), dModifier);
                TxPreferences::Ecrire(d.Cle, v);
            }
        }
    });
    // Reached only if the transaction did not throw; otherwise FOrigine keeps its old values and
    // the next save finds the same differences.
    for (auto it = FValeurs.cbegin(); it != FValeurs.cend(); ++it)
        FOrigine.insert(it.key(), it.value());
    TxPreferences::AppliquerAffichage();
    const bool multi = FValeurs.value(CleMultiDepot).compare(QLatin1String("OUI"), Qt::CaseInsensitive) == 0;
    if (SurPreferencesEnregistrees)
        SurPreferencesEnregistrees(multi);
    return QStringLiteral("PREFERENCES");
}

QString TxVuePreferences::TitreFiche() { return Traduire("Préférences"); }

QString TxVuePreferences::SousTitreFiche()
{
    return Traduire("Celles du dossier, les mêmes pour tous ; celles de votre compte, à vous seul.");
}

TxObjet TxVuePreferences::Designation() { return TxObjet::La(Traduire("fiche des préférences")); }

} // namespace zov
