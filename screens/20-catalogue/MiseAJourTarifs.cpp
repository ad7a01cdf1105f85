/*
 * Lets the user prepare, retouch and then write a bulk change of prices or coefficients. The
 * controls are built on the first activation; Demande turns them into a request,
 * TxMajTarifs::Preparer turns that into FLignes, and the grid reads its cells straight from those
 * lines. Retouching, removing or emptying lines changes FLignes in memory, after which MajBandeau
 * recounts and decides whether applying is possible. ClicAppliquer hands the lines to
 * TxMajTarifs::Appliquer after a confirmation, then empties the screen. FLignes and FCles must
 * stay in step with the grid's rows and columns, because cells are found by index in both.
 */
#include "screens/20-catalogue/MiseAJourTarifs.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "core/Types.h"
#include "data/reference/FormatMonnaie.h"
#include "data/reference/ListesChoix.h"
#include "ui/forms/Fiche.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"

#include <QCoreApplication>
#include <QEvent>

#include <cmath>

namespace zov {

namespace {

// Used for the right to modify, both when enabling the apply button and again when it is clicked.
const QString CleEcran = QStringLiteral("CATALOGUE.MAJ_TARIFS");
const QString Crlf = QStringLiteral("\r\n");
// Scale of a coefficient kept in a Monnaie: 1.25 is held as 12500.
constexpr double DixMilliemes = 10000.0;

// Decides how Actuel and Nouveau are read: ten-thousandths for a "COEF" line, a plain amount for
// the others. Code that shows, writes or computes with these two values has to ask this first.
bool EstCoef(const TxLigneMaj& l) { return l.Nature == QLatin1String("COEF"); }

// Rounds by scaling up and back, halves going away from zero: with 2 decimals, 12.346 becomes
// 1234.6, then 1235, then 12.35.
Monnaie Arrondie(double v, int decimales)
{
    const double p = std::pow(10.0, decimales);
    return Monnaie::DepuisDouble(std::round(v * p) / p);
}

} // namespace

// The control pointers stay null until the first Activer, so the click methods, Cellule and the
// other users of the grid or banner need the view to have been activated. Demande is the exception
// and returns an emptied request before that.
TxVueMajTarifs::TxVueMajTarifs(QWidget* parent) : TxVue(parent)
{
    SetTitre(Traduire("Mise à jour des tarifs"));
}

void TxVueMajTarifs::Activer()
{
    TxVue::Activer();
    Construire();
}

// Runs its body once. The flag is raised before the controls exist because ActionChange, called
// near the end, goes through Demande, which answers with an empty request while the flag is down.
void TxVueMajTarifs::Construire()
{
    if (FConstruit)
        return;
    FConstruit = true;
    // Read once for the life of the view; the columns, the rounding and the displayed amounts
    // share this number of decimals.
    FDecimales = TxPreferences::DecimalesPrix();
    QWidget* haut = xDisposerPanneauBandeauTableau(this, 222, FBandeau, FTab);
    FTab->setObjectName(QStringLiteral("Apercu"));
    // Lets eventFilter see the grid's own resizes and fit the columns again.
    FTab->installEventFilter(this);
    FTab->SetEntreeAvance(true);
    FTab->SetMessageVide(
        Traduire("Choisissez ce que vous mettez à jour, puis Préparer : rien ne s'écrit avant Appliquer."));

    auto liste = [haut](const char* nom, const QString& titre, int x, int y, int largeur) {
        auto* l = xPlacer(new TZov_ListeDeroulante, haut, x, y, largeur, 72);
        l->setObjectName(QLatin1String(nom));
        l->SetTitre(titre);
        return l;
    };
    FLsCible = liste("Cible", Traduire("Mettre à jour"), 20, 12, 300);
    FLsCible->SetAvecCode(false);
    FLsCible->SetAvecVide(false);
    // The code carries the enum's number after a one-letter prefix, and Demande reads it back with
    // mid(1). Price-list targets added further down start with "T:" instead, which is how the two
    // kinds are told apart.
    for (TxCibleMaj c : {cjPrixBaseHt, cjPrixBaseTtc, cjPrixAchat, cjRevientRef, cjCoefficient})
        FLsCible->Ajouter(QStringLiteral("C") + QString::number(int(c)), LibelleCibleMaj(c));
    FChRecherche = xPlacer(new TZov_Champ, haut, 340, 12, 260, 72);
    FChRecherche->setObjectName(QStringLiteral("Recherche"));
    FChRecherche->SetTitre(Traduire("Code ou libellé contient"));
    FChRecherche->SetIndication(Traduire("Vide : tous"));
    FLsFamille = liste("Famille", Traduire("Famille article"), 620, 12, 240);
    FLsFamille->SetAvecVide(true);
    FLsFamille->SetIndication(Traduire("Vide : toutes"));
    FLsActifs = liste("Actifs", Traduire("Articles"), 880, 12, 200);
    FLsActifs->SetAvecCode(false);
    FLsActifs->SetAvecVide(false);
    FLsActifs->Ajouter(QStringLiteral("ACTIFS"), Traduire("Actifs seulement"));
    FLsActifs->Ajouter(QStringLiteral("TOUS"), Traduire("Actifs et inactifs"));
    FLsActifs->ChoisirCode(QStringLiteral("ACTIFS"));
    FLsActifs->setToolTip(Traduire("Un article inactif ne se vend plus"));
    FLsAction = liste("Action", Traduire("Action"), 20, 92, 300);
    FLsAction->SetAvecCode(false);
    FLsAction->SetAvecVide(false);
    for (TxActionMaj a : {ajPourcent, ajMultiplier, ajAjouter, ajFixer, ajRevient})
        FLsAction->Ajouter(QStringLiteral("A") + QString::number(int(a)), LibelleActionMaj(a));
    FLsAction->ChoisirCode(QStringLiteral("A0"));
    FNbValeur = xPlacer(new TZov_Nombre, haut, 340, 92, 160, 72);
    FNbValeur->setObjectName(QStringLiteral("Valeur"));
    FNbValeur->SetTitre(Traduire("Valeur"));
    // Nothing typed shows nothing, not « 0,0000 % »; the decimals follow the action.
    FNbValeur->SetZeroVide(true);
    FNbValeur->SetDecimales(2);
    FNbValeur->SetUnite(QStringLiteral("%"));
    FLsArrondi = liste("Arrondi", Traduire("Arrondi"), 520, 92, 240);
    FLsArrondi->SetAvecVide(true);
    FLsArrondi->SetIndication(Traduire("Vide : aux décimales du dossier"));
    // A failed read shows a message and building goes on: the fixed targets are already in the
    // list, and the buttons and handlers below still have to be set up.
    try {
        for (const TxCodeLibelle& c : TxReferences::TypesTarif())
            FLsCible->Ajouter(QStringLiteral("T:") + c.Code, Format(Traduire("Tarif %s"), {c.Libelle}));
        FLsFamille->Definir(TxReferences::FamillesArticle());
        FLsArrondi->Definir(TxReferences::PolitiquesArrondi());
        FLsFamille->SetTexteVide(TxReferences::TexteListeVide(QStringLiteral("famillesarticle")));
        FLsArrondi->SetTexteVide(TxReferences::TexteListeVide(QStringLiteral("arrondis")));
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::Les(Traduire("listes de choix"))));
    }
    FLsCible->ChoisirCode(QStringLiteral("C0"));

    auto bouton = [haut](const char* nom, const QString& libelle, int x, int l, TxGenreBouton genre) {
        TZov_Bouton* r = xPlacer(new TZov_Bouton, haut, x, 172, l, 34);
        r->setObjectName(QLatin1String(nom));
        r->SetLibelle(libelle);
        r->SetGenre(genre);
        return r;
    };
    FBtPreparer = bouton("Preparer", Traduire("Préparer"), 20, 150, TxGenreBouton::gbSecondaire);
    FBtPreparer->SetGlyphe(GlypheActualiser);
    FBtAppliquer = bouton("Appliquer", Traduire("Appliquer la mise à jour"), 180, 230, TxGenreBouton::gbPrimaire);
    FBtAppliquer->setEnabled(false);
    FBtRetirer = bouton("Retirer", Traduire("Retirer la ligne"), 420, 160, TxGenreBouton::gbSecondaire);
    FBtRetirer->SetGlyphe(GlypheSupprimer);
    FBtRetirer->setEnabled(false);
    FBtVider = bouton("Vider", Traduire("Vider"), 590, 120, TxGenreBouton::gbSecondaire);
    FJauge = xPlacer(new TZov_Jauge, haut, 730, 177, 330, 24);
    FJauge->hide();

    // Handlers are attached once the controls exist and the starting choices are made. CibleChange
    // and the clicks reach the buttons, banner and grid, so attaching them earlier could run them
    // on null pointers. This is also why ActionChange is called by hand below.
    FLsCible->OnSelection = [this](QObject*) { CibleChange(); };
    FLsAction->OnSelection = [this](QObject*) { ActionChange(); };
    FBtPreparer->OnClick = [this](QObject*) { ClicPreparer(); };
    FBtAppliquer->OnClick = [this](QObject*) { ClicAppliquer(); };
    FBtRetirer->OnClick = [this](QObject*) { ClicRetirer(); };
    FBtVider->OnClick = [this](QObject*) { ClicVider(); };
    FTab->OnLireCellule = [this](QObject*, int l, int c) { return LireCellule(l, c); };
    FTab->OnEcrireCellule = [this](QObject*, int l, int c, const QString& v, QString& m) {
        // The new value is the one column that accepts writing; the other columns are refused here
        // even if the grid should ask.
        if (c != Colonne(QStringLiteral("NOUVEAU")))
            return false;
        return EcrireNouveau(l, v, m);
    };
    FTab->OnCouleurLigne = [this](QObject*, int l, TColor& texte) { CouleurLigne(l, texte); };
    FTab->OnLigneChangee = [this](QObject*, int l) { FBtRetirer->setEnabled(l >= 0 && l < FLignes.size()); };
    DefinirColonnes(false);
    ActionChange();
    MajBandeau();
}

// Builds the column list, narrows it to the grid's width and records the keys in FCles. It is
// called at building, after each successful preparation and on each grid resize, with avecGamme
// telling whether the range column is shown.
void TxVueMajTarifs::DefinirColonnes(bool avecGamme)
{
    auto colonne = [this](const char* cle, const QString& titre, int largeur, TxTypeCellule type, bool droite) {
        TxColonneTableau c = ColonneTableau(QLatin1String(cle), titre, largeur, type);
        c.Droite = droite;
        c.Decimales = FDecimales;
        return c;
    };
    QVector<TxColonneTableau> cols;
    cols << colonne("CODE", Traduire("Code"), 140, ceFige, false);
    // The code stays in place when the grid scrolls sideways.
    cols.back().Fixe = true;
    cols << colonne("LIB", Traduire("Libellé"), 250, ceFige, false);
    if (avecGamme)
        cols << colonne("GAMME", Traduire("Gamme"), 110, ceFige, false);
    cols << colonne("QUOI", Traduire("Quoi"), 130, ceFige, false) << colonne("PR", Traduire("PR réf."), 90, ceFige, true)
         << colonne("COEF", Traduire("Coef."), 70, ceFige, true)
         << colonne("ACTUEL", Traduire("Aujourd'hui"), 100, ceFige, true)
         << colonne("NOUVEAU", Traduire("Nouvelle valeur"), 110, ceMontant, true)
         << colonne("HT", Traduire("Vente HT"), 100, ceFige, true) << colonne("TTC", Traduire("Vente TTC"), 100, ceFige, true)
         << colonne("ECART", Traduire("Écart %"), 70, ceFige, true);
    // The label, then « Quoi » and the amounts, give way so that the last
    // column shows whole at the grid's right edge (the grid draws from a
    // left margin of 8 at 96 dpi).
    const int ppp = PixelsParPouce(FTab);
    // Brings the width back to 96 dpi units, the scale of the column widths, and keeps 10 units
    // for the margin. A width of 1515 pixels at 144 dpi gives 1010, so 1000 usable.
    const int utile = FTab->RectClient().width() * 96 / std::max(ppp, 1) - 10;
    // Starts at minus the usable width, so after adding the columns it holds the excess; zero or
    // less means they fit. Without the range column they total 1160, which for 1000 usable leaves
    // 160 to recover.
    int trop = -utile;
    for (const TxColonneTableau& c : std::as_const(cols))
        trop += c.Largeur;
    // Columns give way in this order, each down to its minimum. For an excess of 160, LIB gives
    // 100, QUOI 30, then ACTUEL, HT and TTC 10 each, and PR keeps its 90. The six can give 170 at
    // most; past that the grid stays wider than its area.
    const std::pair<const char*, int> cedent[] = {{"LIB", 150}, {"QUOI", 100}, {"ACTUEL", 90}, {"HT", 90}, {"TTC", 90}, {"PR", 80}};
    for (const auto& [cle, minimum] : cedent)
        for (TxColonneTableau& c : cols)
            if (utile > 0 && trop > 0 && c.Cle == QLatin1String(cle)) {
                // The inner max keeps a column already below its minimum from being widened. The
                // test above skips the whole step while the grid has no usable width yet.
                const int retrait = std::min(trop, std::max(0, c.Largeur - minimum));
                c.Largeur -= retrait;
                trop -= retrait;
            }
    // The keys follow the order of cols exactly, since LireCellule turns a column index into a key
    // through this list and Colonne does the reverse.
    FCles.clear();
    for (const TxColonneTableau& c : std::as_const(cols))
        FCles << c.Cle;
    // Identical columns are not set again, which spares the grid a needless redefinition during a
    // resize that changes no width.
    if (!FTab->MemesColonnes(cols))
        FTab->DefinirColonnes(cols);
}

// The grid's own size changes (not only the view's): its columns follow.
bool TxVueMajTarifs::eventFilter(QObject* objet, QEvent* e)
{
    // FCles tells whether the range column is currently shown, so a resize keeps the same set of
    // columns. The event is then passed on rather than consumed.
    if (objet == FTab && e->type() == QEvent::Resize && FConstruit)
        DefinirColonnes(FCles.contains(QStringLiteral("GAMME")));
    return TxVue::eventFilter(objet, e);
}

int TxVueMajTarifs::Colonne(const QString& cle) const { return int(FCles.indexOf(cle)); }

// Translates the controls into a request and changes nothing on screen, so it can be called at any
// time.
TxDemandeMaj TxVueMajTarifs::Demande() const
{
    TxDemandeMaj d;
    d.Vider();
    if (!FConstruit)
        return d;
    const QString cible = FLsCible->Valeur();
    // "T:PRO" gives the target cjTarif with "PRO" as price-list type; "C2" gives the enum value 2.
    if (cible.startsWith(QLatin1String("T:"))) {
        d.Cible = cjTarif;
        d.TypeTarif = cible.mid(2);
    } else
        d.Cible = TxCibleMaj(std::clamp(cible.mid(1).toInt(), 0, int(cjCoefficient)));
    d.Famille = Rogner(FLsFamille->Valeur());
    d.Recherche = Rogner(FChRecherche->Texte());
    d.ActifsSeulement = FLsActifs->Valeur() == QLatin1String("ACTIFS");
    d.Action = TxActionMaj(std::clamp(FLsAction->Valeur().mid(1).toInt(), 0, int(ajRevient)));
    d.Valeur = FNbValeur->Valeur();
    d.Arrondi = Rogner(FLsArrondi->Valeur());
    return d;
}

// Fits the unit, help text and decimals of the value field to the chosen action. Lines already
// prepared are left as they are until the next preparation.
void TxVueMajTarifs::ActionChange()
{
    QString unite, aide;
    const TxActionMaj action = Demande().Action;
    switch (action) {
    case ajPourcent:
        unite = QStringLiteral("%");
        aide = Traduire("Une valeur négative baisse les prix");
        break;
    case ajMultiplier:
        unite = QStringLiteral("×");
        aide = Traduire("1,05 pour 5 % de plus, 0,9 pour 10 % de moins");
        break;
    case ajAjouter:
        unite = SymboleMonnaie();
        aide = Traduire("Un montant, négatif pour retirer");
        break;
    case ajFixer:
        aide = Traduire("La même valeur pour toutes les lignes");
        break;
    case ajRevient:
        unite = QStringLiteral("×");
        aide = Traduire("Prix de revient × coefficient ; 0 : le coefficient de la fiche");
        break;
    }
    // Percentages and amounts take 2 decimals; factors and fixed values take 4, since a fixed
    // value may itself be a coefficient such as 1.0525.
    FNbValeur->SetDecimales(action == ajPourcent || action == ajAjouter ? 2 : 4);
    FNbValeur->SetUnite(unite);
    FLsAction->SetIndication(aide);
    FNbValeur->SetMessage(QString());
}

// Prepared lines belong to the previous target and may be of another nature, so they are dropped
// rather than left beside a target they do not match.
void TxVueMajTarifs::CibleChange()
{
    if (!FLignes.isEmpty())
        ClicVider();
}

// Replaces the prepared lines with a fresh set; retouches made on the previous ones are lost.
void TxVueMajTarifs::ClicPreparer()
{
    FTab->AbandonnerSaisie();
    const TxDemandeMaj d = Demande();
    // Zero is refused for the multiplier alone. For ajRevient it has a meaning of its own, the
    // coefficient from the article's form, as the help text says.
    if (d.Action == ajMultiplier && d.Valeur == 0) {
        FNbValeur->Refuser(Traduire("Un multiplicateur à zéro mettrait tout à zéro"));
        FNbValeur->Focaliser();
        return;
    }
    FJauge->SetTexte(Traduire("Préparation…"));
    FJauge->Avancer(0, 0);
    FJauge->show();
    // Filled apart from FLignes, so that a failed preparation leaves the previous lines and the
    // grid as they were.
    QVector<TxLigneMaj> lignes;
    try {
        lignes = TxMajTarifs::Preparer(d);
    } catch (const std::exception& e) {
        FJauge->hide();
        FJauge->SetTexte(QString());
        MontrerException(e, {}, EchecDe(Traduire("La préparation"), TxObjet::La(Traduire("mise à jour des prix"))));
        return;
    }
    FJauge->hide();
    FJauge->SetTexte(QString());
    FLignes = std::move(lignes);
    // The range column is shown for price-list targets only. The lines are replaced before the row
    // count is set, because the grid's cells are read from FLignes.
    DefinirColonnes(d.Cible == cjTarif);
    FTab->SetNbLignes(int(FLignes.size()));
    FTab->Rafraichir();
    MajBandeau();
    FTab->Dire(FLignes.isEmpty() ? Traduire("Le filtre ne désigne aucune ligne.")
                                 : Traduire("Retouchez une nouvelle valeur si besoin, retirez une ligne, puis Appliquer."),
               false);
}

// Recomputes what depends on the lines: the summary and the state of both line buttons. It must be
// called after any change to FLignes or to a new value.
void TxVueMajTarifs::MajBandeau()
{
    const int n = int(FLignes.size());
    int c = 0;
    double s = 0;
    // The mean is signed and covers changing lines only: gaps of +10 and -4 beside one unchanged
    // line give 3, not 2. The division by c below is reached only when c is above zero.
    for (const TxLigneMaj& l : std::as_const(FLignes))
        if (l.Change()) {
            ++c;
            s += l.Ecart();
        }
    if (n == 0)
        FBandeau->SetTexte(Traduire("Rien de préparé."));
    else if (c > 0)
        FBandeau->SetTexte(
            Format(Traduire("%d lignes préparées, %d changent, écart moyen %s %%."), {n, c, FormaterAuPlus(s / c, 2)}));
    else
        FBandeau->SetTexte(Format(
            TraduirePluriel("%d ligne préparée, aucune ne change.", "%d lignes préparées, aucune ne change.", n), {n}));
    FBtAppliquer->setEnabled(c > 0 && Autorise(CleEcran, dModifier));
    const int r = FTab->LigneCourante();
    FBtRetirer->setEnabled(r >= 0 && r < n);
}

// A coefficient held as 12500 shows as 1.25, with at most 4 decimals; an amount shows with the
// fixed number of decimals.
QString TxVueMajTarifs::TexteValeur(const TxLigneMaj& l, Monnaie v) const
{
    if (EstCoef(l))
        return FormaterAuPlus(v.VersDouble() / DixMilliemes, 4);
    return FormaterDecimales(v, FDecimales);
}

// Works out the sale prices from the line's kind. A coefficient multiplies the reference cost: 40
// with 15000 gives 40 × 1.5 = 60 excl. tax, and 72 incl. at 20 %. Purchase and cost lines do not
// move the sale price here, so the current base price is used. Other lines carry the price itself.
void TxVueMajTarifs::VenteDeLigne(const TxLigneMaj& l, Monnaie& ht, Monnaie& ttc) const
{
    const double x = 1 + l.TauxTva / 100;
    const bool coef = EstCoef(l);
    const bool sansBase = l.Nature == QLatin1String("ACHAT") || l.Nature == QLatin1String("REVIENT");
    double h = 0;
    if (coef)
        h = l.PrixRevientRef.VersDouble() * l.Nouveau.VersDouble() / DixMilliemes;
    else if (sansBase)
        h = l.PrixBaseHt.VersDouble();
    else
        h = l.Ttc ? l.Nouveau.VersDouble() / x : l.Nouveau.VersDouble();
    // A price entered incl. tax is taken as it is instead of being rebuilt from the net price, so
    // 120 stays 120. In the other cases the tax is applied to h before rounding, which avoids
    // rounding twice.
    const double t = l.Ttc && !coef && !sansBase ? l.Nouveau.VersDouble() : h * x;
    ht = Arrondie(h, FDecimales);
    ttc = Arrondie(t, FDecimales);
}

QString TxVueMajTarifs::LireCellule(int ligne, int colonne) const
{
    // The column is checked here because it indexes FCles; Cellule checks the row again since it
    // can be called directly with a key.
    if (ligne < 0 || ligne >= FLignes.size() || colonne < 0 || colonne >= FCles.size())
        return {};
    return Cellule(ligne, FCles[colonne]);
}

QString TxVueMajTarifs::Cellule(int ligne, const QString& cle) const
{
    if (ligne < 0 || ligne >= FLignes.size())
        return {};
    const TxLigneMaj& l = FLignes[ligne];
    if (cle == QLatin1String("CODE"))
        return l.Code;
    if (cle == QLatin1String("LIB"))
        return l.Libelle;
    if (cle == QLatin1String("GAMME"))
        return l.Gamme;
    if (cle == QLatin1String("QUOI")) {
        const QString quoi = LibelleNatureMaj(l.Nature);
        // Quantity-break lines add their threshold, which tells apart several lines of the same
        // article.
        return l.Nature == QLatin1String("PALIER") ? quoi + u' ' + FormaterAuPlus(l.Borne, 4) : quoi;
    }
    if (cle == QLatin1String("PR"))
        return FormaterDecimales(l.PrixRevientRef, FDecimales);
    // A zero coefficient is shown as an empty cell.
    if (cle == QLatin1String("COEF"))
        return l.Coefficient == 0 ? QString() : FormaterAuPlus(l.Coefficient, 4);
    if (cle == QLatin1String("ACTUEL"))
        return TexteValeur(l, l.Actuel);
    if (cle == QLatin1String("NOUVEAU"))
        return TexteValeur(l, l.Nouveau);
    if (cle == QLatin1String("HT") || cle == QLatin1String("TTC")) {
        Monnaie ht, ttc;
        VenteDeLigne(l, ht, ttc);
        return FormaterDecimales(cle == QLatin1String("HT") ? ht : ttc, FDecimales);
    }
    if (cle == QLatin1String("ECART")) {
        if (!l.Change())
            return {};
        const double e = l.Ecart();
        // The sign is written separately from the absolute value, so rises carry an explicit plus.
        return (e < 0 ? QStringLiteral("-") : QStringLiteral("+")) + FormaterAuPlus(std::fabs(e), 2);
    }
    return {};
}

// Returns false to refuse the entry, with a message for a bad value and without one for a row
// outside the list. The line is touched only once the value has passed the checks.
bool TxVueMajTarifs::EcrireNouveau(int ligne, const QString& texte, QString& message)
{
    if (ligne < 0 || ligne >= FLignes.size())
        return false;
    TxLigneMaj& l = FLignes[ligne];
    const bool coef = EstCoef(l);
    QString t = Rogner(texte);
    t.remove(QChar(SeparateurMilliers)).remove(QChar(0x202F)).remove(u' ');
    t.replace(u',', u'.');
    double v = 0;
    // Clearing the cell brings back the current value, unscaled for a coefficient because the
    // common path below scales it again.
    if (t.isEmpty())
        v = coef ? l.Actuel.VersDouble() / DixMilliemes : l.Actuel.VersDouble();
    else {
        bool ok = false;
        v = t.toDouble(&ok);
        if (!ok || !std::isfinite(v)) {
            message = Traduire("Un nombre est attendu.");
            return false;
        }
        if (v < 0) {
            message = Traduire("Pas de valeur négative.");
            return false;
        }
    }
    // Checked before scaling, so a kept coefficient stays under 9.0e14.
    if (std::fabs(v) >= 9.0e10) {
        message = Traduire("Un nombre est attendu.");
        return false;
    }
    // A coefficient is typed plain and kept in ten-thousandths.
    l.Nouveau = coef ? Monnaie::DepuisDouble(std::round(v * DixMilliemes)) : Arrondie(v, FDecimales);
    // The whole grid is redrawn because the sale prices, the gap and the row's colour follow from
    // the new value; the banner's count and the apply button may change too.
    FTab->Rafraichir();
    MajBandeau();
    return true;
}

void TxVueMajTarifs::CouleurLigne(int ligne, TColor& texte) const
{
    if (ligne < 0 || ligne >= FLignes.size())
        return;
    const TxLigneMaj& l = FLignes[ligne];
    // Unchanged lines fade and decreases stand out; an increase keeps the colour the grid passed
    // in.
    if (!l.Change())
        texte = Couleurs().TexteFaible;
    else if (l.Nouveau < l.Actuel)
        texte = Couleurs().Alerte;
}

void TxVueMajTarifs::ClicRetirer()
{
    // An open entry is dropped first: the following lines move up by one, and it could otherwise
    // end in the wrong line.
    FTab->AbandonnerSaisie();
    const int r = FTab->LigneCourante();
    if (r < 0 || r >= FLignes.size())
        return;
    FLignes.removeAt(r);
    FTab->SetNbLignes(int(FLignes.size()));
    FTab->Rafraichir();
    MajBandeau();
}

// Empties the lines but leaves the filters and the value, so a new preparation can start from the
// same choices. It also serves CibleChange and the end of a successful update.
void TxVueMajTarifs::ClicVider()
{
    FTab->AbandonnerSaisie();
    FLignes.clear();
    FTab->SetNbLignes(0);
    FTab->Rafraichir();
    FTab->Dire(QString(), false);
    MajBandeau();
}

void TxVueMajTarifs::ClicAppliquer()
{
    // Here an open entry is validated instead of dropped, since the user expects it to be written;
    // a refused entry stops the update.
    if (!ExigerDroit(CleEcran, dModifier) || !FTab->ValiderSaisie())
        return;
    // Counted after that validation, which may have brought the last changing line back to its
    // current value even though the button was enabled.
    const int c = int(std::count_if(FLignes.cbegin(), FLignes.cend(), [](const TxLigneMaj& l) { return l.Change(); }));
    if (c == 0) {
        Alerter(TraduirePhrase("Rien ne change."));
        return;
    }
    if (!Confirmer(TxPhrase::DuProgramme(Format(TraduirePluriel("%d prix va être modifié.", "%d prix vont être modifiés.", c), {c}) + Crlf + Crlf
                       + Traduire("Cette opération ne peut pas être annulée. Continuer ?")),
                   QString(), TxGenreBouton::gbDanger))
        return;
    FJauge->SetTexte(QString());
    FJauge->Avancer(0, int(FLignes.size()));
    FJauge->show();
    // The progress callback runs the event loop, so the button is disabled against a second start
    // during the writing.
    FBtAppliquer->setEnabled(false);
    int32_t n = 0;
    try {
        n = TxMajTarifs::Appliquer(FLignes, [this](int32_t p, int32_t t) {
            FJauge->Avancer(p, t);
            // Lets the gauge repaint while leaving clicks and keys in the queue, so that the lines
            // cannot be removed or retouched while they are being written.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const std::exception& e) {
        FJauge->hide();
        // The lines are kept after a failure, and this call enables the button again for another
        // try.
        MajBandeau();
        MontrerException(e, {},
                         EchecDe(Traduire("La mise à jour"), TxObjet::Les(Traduire("prix"))) + Traduire(", rien n'a été modifié"));
        return;
    }
    FJauge->hide();
    Informer(Format(TraduirePluriel("%d prix modifié.", "%d prix modifiés.", n), {n}));
    // The hook may be unset, and calling an empty std::function would throw.
    if (SurDonneesChangees)
        SurDonneesChangees(QStringLiteral("CATALOGUE.ARTICLES"));
    // The current values held by the lines are out of date once the new ones are written, so they
    // are emptied; this also leaves the apply button disabled.
    ClicVider();
}

} // namespace zov
