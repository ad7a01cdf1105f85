/*
 * Provides the settings lists and forms for rounding policies, units of measure, packagings and
 * workshops. The first three are keyed on a text code: list and form get the same service
 * functions for refusing a deletion, deleting and testing a code, and the code is frozen once
 * saved. Workshops are keyed on a numeric id, so their code stays editable. In a form, Charger
 * fills the held record and the controls, Valider checks what was typed, and Ecrire overlays the
 * controls on a copy, saves it and then replaces the held record, which titles and later saves
 * rely on.
 */
#include "screens/20-catalogue/ReglagesCatalogue.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/Types.h"
#include "data/catalogue/ListeArticles.h"
#include "data/lists/Source.h"
#include "data/reference/Arrondi.h"
#include "data/reference/FormatMonnaie.h"
#include "data/reference/ListesChoix.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"

#include <QLocale>

#include <cmath>

namespace zov {

namespace {

// Charger indexes this table with the value returned by ModeArrondiDeCode, so the order here must
// match the order of TxModeArrondi. A mode added to the enum needs its code at the same position.
const char* const KModes[] = {"AUCUN", "PROCHE", "SUPERIEUR", "INFERIEUR", "PSY_PROCHE", "PSY_SUPERIEUR", "PSY_INFERIEUR"};

Monnaie EnMonnaie(double v) { return Monnaie::DepuisDouble(v); }

} // namespace

// Gives the sentence to show when price lists still use the policy, or an empty text when none
// does. The count also picks the singular or plural wording.
QString xRefusSuppressionArrondi(const QString& code)
{
    const int32_t n = TxPolitiquesArrondi::NbUtilisations(code);
    if (n <= 0)
        return {};
    return Format(TraduirePluriel(QStringLiteral("%d tarif porte cette politique : elle ne peut pas être supprimée."),
                                  QStringLiteral("%d tarifs portent cette politique : elle ne peut pas être supprimée."), n),
                  {n});
}

namespace {

// Built in one place for both the list and the form, so that a deletion meets the same refusal
// from either side.
TxServiceReference ServiceArrondis()
{
    TxServiceReference s;
    s.Refus = &xRefusSuppressionArrondi;
    s.Supprimer = [](const QString& code) { TxPolitiquesArrondi::Supprimer(code); };
    // Lets a form ask whether a code is taken before it tries to save a new record.
    s.Existe = [](const QString& code) { return TxPolitiquesArrondi::Existe(code); };
    s.Liste = QStringLiteral("arrondis");
    return s;
}

// No id column is named, so rows go by their code, which is what the service functions expect.
TxListeReference ListeArrondis()
{
    TxListeReference d;
    d.Titre = Traduire("Politiques d'arrondis");
    d.CleFiche = QStringLiteral("PARAM.ARRONDIS.FICHE");
    d.Singulier = Traduire("politique d'arrondi");
    d.Pluriel = Traduire("politiques d'arrondis");
    // Makes the generic texts agree with a feminine noun.
    d.Feminin = true;
    d.Sql = [] { return QStringLiteral("SELECT A.CODE, A.LIBELLE, A.PAS,  A.MODE_ARRONDI FROM POLITIQUES_ARRONDI A"); };
    d.Colonnes = {{QStringLiteral("CODE"), Traduire("Code"), tcTexte, 120, true},
                  {QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 300, true},
                  {QStringLiteral("PAS"), Traduire("Valeur"), tcDecimal, 120},
                  {QStringLiteral("MODE_ARRONDI"), Traduire("Mode"), tcTexte, 200}};
    d.Service = ServiceArrondis();
    return d;
}

} // namespace

// ----- The list --------------------------------------------------------------------------------

TxVueArrondis::TxVueArrondis(QWidget* parent) : TxVueListeReference(ListeArrondis(), parent) {}

// ----- The form ---------------------------------------------------------------------------------

TxVueFicheArrondi::TxVueFicheArrondi(QWidget* parent) : TxVueFicheReference(ServiceArrondis(), parent)
{
    SetTitre(Traduire("Fiche politique d'arrondi"));
    // Designated initialisers must follow the order in which the struct declares its members; a
    // member left out keeps its default.
    SetTitres({.Nouveau = Traduire("Nouvelle politique d'arrondi"), .NouvelOnglet = Traduire("Nouvel arrondi"),
               .Objet = TxObjet::La(Traduire("politique d'arrondi")), .OngletParCode = true});
    QWidget* contenu = AjouterPageReference(this, 660, 340, GlypheReglages);
    SetMessagesCode({Traduire("Court : CENT, PSY99…"), Traduire("Un code court, en majuscules : CENT, EUROSUP, PSY99…"),
                     Traduire("Ce code est figé : des tarifs le porteront.")});

    AjouterCode(contenu, 20, 16, 200, 20, true);
    AjouterLibelle(contenu, 240, 16, 400, 60);
    FNbPas = xPlacer(new TZov_Nombre, contenu, 20, 96, 200, 72);
    FNbPas->setObjectName(QStringLiteral("Pas"));
    FNbPas->SetTitre(Traduire("Valeur"));
    FNbPas->SetMessage(Traduire("De 0 à 9 999,99"));
    FNbPas->SetDecimales(2);
    FLsMode = xPlacer(new TZov_ListeDeroulante, contenu, 240, 96, 400, 72);
    FLsMode->setObjectName(QStringLiteral("Mode"));
    FLsMode->SetTitre(Traduire("Mode d'arrondi"));
    // The list stores the code and shows the translated label, so what Ecrire saves does not
    // depend on the language.
    for (const char* m : KModes)
        FLsMode->Ajouter(QString::fromLatin1(m), LibelleModeArrondi(ModeArrondiDeCode(QString::fromLatin1(m))));
    FLsMode->SetAvecCode(false);
    FLsMode->SetAvecVide(false);
    // A trial price that never reaches the record: Ecrire does not read it. It feeds the preview
    // below.
    FNbTest = xPlacer(new TZov_Nombre, contenu, 20, 176, 200, 72);
    FNbTest->setObjectName(QStringLiteral("Essai"));
    FNbTest->SetTitre(Traduire("Essai sur"));
    FNbTest->SetMessage(Traduire("Un prix pour voir ce qu'il devient"));
    FNbTest->SetDecimales(2);
    FEtiResultat = xPlacer(new TZov_Etiquette, contenu, 20, 262, 620, 32);
    FEtiResultat->setObjectName(QStringLiteral("Resultat"));
    FEtiResultat->SetRole(TxRoleTexte::rtTitre);
    FEtiExplication = xPlacer(new TZov_Etiquette, contenu, 20, 296, 620, 40);
    FEtiExplication->setObjectName(QStringLiteral("Explication"));
    FEtiExplication->SetRole(TxRoleTexte::rtFaible);
    FEtiExplication->SetMultiligne(true);
    // Mode, step and trial price all change the preview, so the three share one handler.
    FLsMode->OnSelection = [this](QObject*) { EssaiChange(); };
    FNbPas->OnChange = [this](QObject*) { EssaiChange(); };
    FNbTest->OnChange = [this](QObject*) { EssaiChange(); };

    DefinirTailleNaturelle(680, 470);
    SurveillerControles(this);
}

// An empty key opens a new policy, any other is read by its code. The code is frozen for an
// existing policy only, because price lists refer to it by that code.
void TxVueFicheArrondi::Charger(const QString& cle)
{
    FP = Rogner(cle).isEmpty() ? TxPolitiquesArrondi::Nouveau() : TxPolitiquesArrondi::Lire(Rogner(cle));
    ChCode()->SetTexte(FP.Code);
    ChLibelle()->SetTexte(FP.Libelle);
    FNbPas->SetValeur(FP.Pas.VersDouble());
    FLsMode->SetValeur(QString::fromLatin1(KModes[ModeArrondiDeCode(FP.Mode)]));
    FigerCode(FP.Existant);
    // Gives the preview something to show. A trial price that is already there is kept, so loading
    // another policy lets the user compare on the same price.
    if (FNbTest->Valeur() == 0)
        FNbTest->SetValeur(245);
    MajEssai();
}

// Ignores changes made while a load is running: Charger fills the fields one after the other and
// refreshes the preview itself once they are all set, and its writes must not mark the form as
// modified.
void TxVueFicheArrondi::EssaiChange()
{
    if (EnChargement())
        return;
    MajEssai();
    MarquerModifiee();
}

// Computes the preview from the controls and not from the held record, so it shows the effect of
// values not yet saved.
void TxVueFicheArrondi::MajEssai()
{
    const TxModeArrondi mode = ModeArrondiDeCode(FLsMode->Valeur());
    const Monnaie t = EnMonnaie(FNbTest->Valeur()), s = EnMonnaie(FNbPas->Valeur());
    const auto f = [](Monnaie m) { return FormaterMontantSymbole(m); };
    // Starts from the unrounded price, which is what the preview shows if Arrondir throws. A
    // preview must not interrupt typing.
    Monnaie r = t;
    try {
        r = Arrondir(t, s, mode);
    } catch (const std::exception&) {
    }
    FEtiResultat->SetTexte(QStringLiteral("%1   →   %2").arg(f(t), f(r)));
    // Comes first because the two texts after it make no sense without a mode and a step above
    // zero; a negative step typed by the user ends up here too.
    if (mode == maAucun || !(s > Monnaie())) {
        FEtiExplication->SetTexte(
            Traduire("Cette politique n'arrondit rien : le prix passe tel quel. Une valeur à zéro annule la ligne") +
            QStringLiteral("."));
    } else if (EstArrondiPsychologique(mode)) {
        // The examples are the result for the trial price, then for that price plus 1 and plus 2,
        // both rounded upwards. With 245 these start from 246 and 247.
        const Monnaie un = Monnaie::DepuisEntier(1);
        FEtiExplication->SetTexte(
            Format(Traduire("Arrondi psychologique : le prix se terminera par %s — par exemple %s, %s, %s."),
                   {f(s), f(r), f(Arrondir(t + un, s, maPsySuperieur)), f(Arrondir(t + un + un, s, maPsySuperieur))}));
    } else {
        // Shows the first three multiples of the step: for 0.05 these are 0.05, 0.10 and 0.15.
        FEtiExplication->SetTexte(
            Format(Traduire("Arrondi ordinaire : le prix sera un multiple de %s — par exemple %s, %s, %s."),
                   {f(s), f(s), f(s + s), f(s + s + s)}));
    }
}

// A duplicate code is looked for on new policies only, since an existing one would find itself. It
// is trimmed and upper-cased exactly as Ecrire does, so "cent" is refused when CENT exists.
bool TxVueFicheArrondi::Valider()
{
    if (!FP.Existant && RefuserCodePris(Rogner(ChCode()->Texte()).toUpper()))
        return false;
    const double pas = FNbPas->Valeur();
    // Checked here so that the user gets the message on the field itself: 9999.99 passes, 10000
    // does not.
    if (pas < 0 || pas > 9999.99) {
        FNbPas->Refuser(Traduire("Entre 0 et 9 999,99"));
        FNbPas->Focaliser();
        return false;
    }
    return true;
}

// The code is taken from the field for a new policy only; an existing one keeps the code it was
// loaded with, whatever the field holds. FP is replaced after the save has returned.
QString TxVueFicheArrondi::Ecrire()
{
    TxPolitiqueArrondi p = FP;
    if (!p.Existant)
        p.Code = Rogner(ChCode()->Texte()).toUpper();
    p.Libelle = Rogner(ChLibelle()->Texte());
    p.Pas = EnMonnaie(FNbPas->Valeur());
    p.Mode = FLsMode->Valeur();
    const QString code = EcrireParService([&] { return TxPolitiquesArrondi::Enregistrer(p); });
    // The code returned by the save is the one kept, and Existant is set so that a second save
    // updates the policy without another duplicate check. Freezing the field matches that state.
    FP = p;
    FP.Code = code;
    FP.Existant = true;
    ChCode()->SetTexte(FP.Code);
    FigerCode(true);
    return code;
}

bool TxVueFicheArrondi::SupprimerFiche() { return SupprimerParService(FP.Code); }

TxIdentiteReference TxVueFicheArrondi::Identite() { return {FP.Existant, FP.Code, FP.Libelle}; }

// Reads the controls, so the subtitle can follow the typing, unlike the title, which comes from
// the record through Identite. A step of zero is left out.
QString TxVueFicheArrondi::SousTitreFiche()
{
    QString s = FLsMode->Libelle();
    if (FNbPas->Valeur() > 0)
        s += Traduire(", pas de ") + FormaterMontantSymbole(EnMonnaie(FNbPas->Valeur()));
    return s;
}

// ----- Units of measure -------------------------------------------------------------------------

QString xRefusSuppressionUnite(const QString& code)
{
    // The count covers both articles and packagings, as the wording says, so a unit used by a
    // packaging alone cannot be deleted either.
    const int32_t n = TxUnitesMesure::NbUtilisations(code);
    if (n <= 0)
        return {};
    return Format(TraduirePluriel(QStringLiteral("%d article ou conditionnement porte cette unité : elle ne peut pas être supprimée."),
                                  QStringLiteral("%d articles ou conditionnements portent cette unité : elle ne peut pas être "
                                                 "supprimée."),
                                  n),
                  {n});
}

namespace {

// Codes are passed on as they come, without a change of case, because unit codes may be in mixed
// case.
TxServiceReference ServiceUnites()
{
    TxServiceReference s;
    s.Refus = &xRefusSuppressionUnite;
    s.Supprimer = [](const QString& code) { TxUnitesMesure::Supprimer(code); };
    s.Existe = [](const QString& code) { return TxUnitesMesure::Existe(code); };
    s.Liste = QStringLiteral("unitesmesure");
    return s;
}

TxListeReference ListeUnites()
{
    TxListeReference d;
    d.Titre = Traduire("Unités de mesure");
    d.CleFiche = QStringLiteral("PARAM.UNITES.FICHE");
    d.Singulier = Traduire("unité de mesure");
    d.Pluriel = Traduire("unités de mesure");
    d.Feminin = true;
    // A function and not a fixed text, so the translated words inside it are taken at the time the
    // query is built.
    d.Sql = [] {
        // TRIM and NULLIF turn a blank norm code into NULL, which COALESCE replaces by the
        // translated "Non choisi". That text goes through LitteralSql because a translation may
        // contain an apostrophe, which would otherwise end the SQL string.
        return QStringLiteral("SELECT U.CODE, U.LIBELLE, U.DECIMALES, COALESCE(NULLIF(TRIM(U.CODE_NORME), ''), ") +
               LitteralSql(Traduire("Non choisi")) + QStringLiteral(") AS CODE_NORME, ") +
               TxListeArticles::ColonneSiComptes(QStringLiteral("SELECT COUNT(*) FROM ARTICLES A WHERE A.UNITE_VENTE = U.CODE"),
                                                 QStringLiteral("NB_VENTE")) +
               QStringLiteral(", ") +
               TxListeArticles::ColonneSiComptes(QStringLiteral("SELECT COUNT(*) FROM ARTICLES A WHERE A.UNITE_STOCKAGE = U.CODE"),
                                                 QStringLiteral("NB_STOCK")) +
               QStringLiteral(", (SELECT COUNT(*) FROM ARTICLES_FOURNISSEURS F WHERE F.UNITE_ACHAT = U.CODE) + (SELECT COUNT(*) "
                              "FROM CONDITIONNEMENTS C WHERE C.UNITE_MESURE = U.CODE) AS NB_AUTRES FROM UNITES_MESURE U");
    };
    d.Colonnes = {{QStringLiteral("CODE"), Traduire("Code"), tcTexte, 120, true},
                  {QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 320, true},
                  {QStringLiteral("DECIMALES"), Traduire("Décimales"), tcEntier, 100},
                  {QStringLiteral("CODE_NORME"), Traduire("Code de la norme"), tcTexte, 140},
                  {QStringLiteral("NB_VENTE"), Traduire("En vente"), tcEntier, 100},
                  {QStringLiteral("NB_STOCK"), Traduire("En stock"), tcEntier, 100},
                  {QStringLiteral("NB_AUTRES"), Traduire("Ailleurs"), tcEntier, 100}};
    // Compares the sales count with the text "0", so NB_VENTE must remain a column of the query
    // above.
    d.Grisages = {{QStringLiteral("NB_VENTE"), QStringLiteral("0")}};
    d.Service = ServiceUnites();
    return d;
}

// An existing code never changes; « déjà référencé » only when something
// carries it.
QString MessageCodeFige(int32_t utilisations)
{
    return utilisations > 0 ? Traduire("Figé : déjà référencé") : Traduire("Figé une fois enregistré");
}

} // namespace

TxVueUnites::TxVueUnites(QWidget* parent) : TxVueListeReference(ListeUnites(), parent) {}

TxVueFicheUnite::TxVueFicheUnite(QWidget* parent) : TxVueFicheReference(ServiceUnites(), parent)
{
    SetTitre(Traduire("Fiche unité de mesure"));
    SetTitres({.Nouveau = Traduire("Nouvelle unité de mesure"), .NouvelOnglet = Traduire("Nouvelle unité"),
               .Objet = TxObjet::L(Traduire("unité de mesure"), true), .OngletParCode = true});
    QWidget* contenu = AjouterPageReference(this, 600, 240, GlypheColis);
    SetMessagesCode({Traduire("Court : M2, T, Frf…"), Traduire("Un code court, en majuscules : M2, T, Frf, Ens…"),
                     Traduire("Ce code est figé : des articles le portent.")});

    // The last argument is false here and true for rounding policies and packagings: a unit code
    // such as Frf keeps its lower-case letters, and neither Valider nor Ecrire changes the case.
    AjouterCode(contenu, 20, 16, 150, 20, false);
    AjouterLibelle(contenu, 190, 16, 270, 60);
    FNbDecimales = xPlacer(new TZov_Nombre, contenu, 480, 16, 110, 72);
    FNbDecimales->setObjectName(QStringLiteral("Decimales"));
    FNbDecimales->SetTitre(Traduire("Décimales"));
    FNbDecimales->SetMessage(Traduire("De 0 à 6"));
    FNbDecimales->SetDecimales(0);
    // The bounds are checked on saving, with the form's own message.
    FLsCodeNorme = xPlacer(new TZov_ListeDeroulante, contenu, 20, 96, 570, 72);
    FLsCodeNorme->setObjectName(QStringLiteral("CodeNorme"));
    FLsCodeNorme->SetTitre(Traduire("Code de la norme"));
    FLsCodeNorme->SetAvecVide(false);
    FEtiUsage = xPlacer(new TZov_Etiquette, contenu, 20, 182, 570, 48);
    FEtiUsage->setObjectName(QStringLiteral("Usage"));
    FEtiUsage->SetRole(TxRoleTexte::rtFaible);
    FEtiUsage->SetMultiligne(true);

    DefinirTailleNaturelle(620, 400);
    SurveillerControles(this);
}

// Loads the unit, then rebuilds the list of norm codes before choosing one in it. The text at the
// bottom says how many records use an existing unit, or explains the decimals for a new one.
void TxVueFicheUnite::Charger(const QString& cle)
{
    FU = Rogner(cle).isEmpty() ? TxUnitesMesure::Nouveau() : TxUnitesMesure::Lire(Rogner(cle));
    ChCode()->SetTexte(FU.Code);
    ChLibelle()->SetTexte(FU.Libelle);
    FNbDecimales->SetValeur(FU.Decimales);
    const QString norme = Rogner(FU.CodeNorme).toUpper();
    // The form can be loaded more than once, so the list is emptied first; otherwise the codes
    // would be added again.
    FLsCodeNorme->Vider();
    // An empty code counts as known, which keeps an empty entry from being added below.
    bool connu = norme.isEmpty();
    for (const TxCodeNormeUnite& c : TxUnitesMesure::CodesNorme()) {
        FLsCodeNorme->Ajouter(c.Code, c.Libelle);
        connu = connu || c.Code == norme;
    }
    // A stored code that the reference list does not have gets an entry of its own. Without it the
    // list could not show the value, and a save, which reads the list, could lose it.
    if (!connu)
        FLsCodeNorme->Ajouter(norme, Traduire("Autre code de la norme"));
    FLsCodeNorme->SetIndication(Traduire("Non choisi"));
    // Set after the entries are in place, so that the value can be matched to one of them.
    FLsCodeNorme->SetValeur(norme);
    FLsCodeNorme->SetMessage(Traduire("Transmis sur la facture électronique"));
    FLsCodeNorme->SetMessageDetail(
        Traduire("Le code de la recommandation 20 de la CEE-ONU, transmis sur la facture électronique à la place de votre "
                 "code : C62 pour l'unité, MTK pour le mètre carré, HUR pour l'heure… Non choisi, la facture électronique "
                 "le devine d'après votre code quand elle le peut, sinon elle transmet C62 et le signale."));
    if (FU.Existant) {
        // One count serves both the message on the frozen code and the usage line, so the two
        // cannot disagree.
        const int32_t n = TxUnitesMesure::NbUtilisations(FU.Code);
        FigerCode(true, MessageCodeFige(n));
        FEtiUsage->SetTexte(Format(TraduirePluriel(QStringLiteral("%d article ou conditionnement la porte."),
                                                   QStringLiteral("%d articles ou conditionnements la portent."), n),
                                   {n}));
    } else {
        FigerCode(false);
        FEtiUsage->SetTexte(Traduire("Les décimales disent avec quelle finesse la quantité se saisit : trois pour une "
                                     "tonne, aucune pour un forfait."));
    }
}

// Decimals must lie between 0 and 6, both included. The code is compared trimmed but in the case
// typed, which is also how it is saved.
bool TxVueFicheUnite::Valider()
{
    if (!FU.Existant && RefuserCodePris(Rogner(ChCode()->Texte())))
        return false;
    const double d = FNbDecimales->Valeur();
    if (d < 0 || d > 6) {
        FNbDecimales->Refuser(Traduire("Entre 0 et 6"));
        FNbDecimales->Focaliser();
        return false;
    }
    return true;
}

QString TxVueFicheUnite::Ecrire()
{
    TxUniteMesure u = FU;
    if (!u.Existant)
        u.Code = Rogner(ChCode()->Texte());
    u.Libelle = Rogner(ChLibelle()->Texte());
    // The field gives a double, so it is rounded and not cut: a value held as 2.9999999 becomes 3
    // instead of 2.
    u.Decimales = int32_t(std::lround(FNbDecimales->Valeur()));
    u.CodeNorme = Rogner(FLsCodeNorme->Valeur()).toUpper();
    // A new unit without a norm code is saved with C62, the code the help text gives for a plain
    // unit. An existing unit left without one is saved with an empty code.
    if (!u.Existant && u.CodeNorme.isEmpty())
        u.CodeNorme = QStringLiteral("C62");
    const QString code = EcrireParService([&] { return TxUnitesMesure::Enregistrer(u); });
    FU = u;
    FU.Code = code;
    FU.Existant = true;
    ChCode()->SetTexte(FU.Code);
    FigerCode(true);
    return code;
}

bool TxVueFicheUnite::SupprimerFiche() { return SupprimerParService(FU.Code); }

TxIdentiteReference TxVueFicheUnite::Identite() { return {FU.Existant, FU.Code, FU.Libelle}; }

// Takes the number from the field, rounded the same way as in Ecrire, so the subtitle states the
// value that a save would store.
QString TxVueFicheUnite::SousTitreFiche()
{
    const int n = int(std::lround(FNbDecimales->Valeur()));
    return Format(TraduirePluriel(QStringLiteral("%d décimale à la saisie"), QStringLiteral("%d décimales à la saisie"), n),
                  {n});
}

// ----- Packaging units ------------------------------------------------------------------------

namespace {

// Works on the text because the separator depends on the settings. 12.5 comes as "12,5000" and
// ends as "12,5"; 12 comes as "12,0000", becomes "12," and then "12".
QString Quatre(double v)
{
    // "#,##0.####": the dossier's separators, up to four decimals, none when whole.
    QString t = FormaterNombre(v, 4);
    // Four decimals and one separator make five characters, so the separator sits at size minus 5:
    // index 2 in "12,5000".
    const int sep = int(t.size()) - 5;
    // If that position holds a digit or does not exist, the text has no four-decimal part, and
    // cutting zeros could turn 100 into 1; it is then returned unchanged.
    if (sep > 0 && !t.at(sep).isDigit()) {
        while (t.endsWith(u'0'))
            t.chop(1);
        // Nothing is left after the separator, so it goes as well.
        if (t.size() == sep + 1)
            t.chop(1);
    }
    return t;
}

} // namespace

// Counts the articles that carry the packaging; an empty text means that none does.
QString xRefusSuppressionConditionnement(const QString& code)
{
    const int32_t n = TxConditionnements::NbUtilisations(code);
    if (n <= 0)
        return {};
    return Format(TraduirePluriel(QStringLiteral("%d article porte ce conditionnement : il ne peut pas être supprimé."),
                                  QStringLiteral("%d articles portent ce conditionnement : il ne peut pas être supprimé."), n),
                  {n});
}

namespace {

// The list and the form of packagings both go through these functions, keyed on the code.
TxServiceReference ServiceConditionnements()
{
    TxServiceReference s;
    s.Refus = &xRefusSuppressionConditionnement;
    s.Supprimer = [](const QString& code) { TxConditionnements::Supprimer(code); };
    s.Existe = [](const QString& code) { return TxConditionnements::Existe(code); };
    s.Liste = QStringLiteral("conditionnements");
    return s;
}

// The article count is a subquery, so a packaging that no article carries is still listed, with 0,
// and the greying rule below can pick it out by that value.
TxListeReference ListeConditionnements()
{
    TxListeReference d;
    d.Titre = Traduire("Conditionnements");
    d.CleFiche = QStringLiteral("CATALOGUE.CONDITIONNEMENTS.FICHE");
    d.Singulier = Traduire("conditionnement");
    d.Pluriel = Traduire("conditionnements");
    d.Sql = [] {
        return QStringLiteral("SELECT C.CODE, C.LIBELLE, C.UNITE_MESURE,  C.QUANTITE, C.TARE, C.ACTIF,  (SELECT COUNT(*) FROM "
                              "ARTICLES_CONDITIONNEMENTS A     WHERE A.CODE = C.CODE) AS NB_ARTICLES  FROM CONDITIONNEMENTS C");
    };
    d.Colonnes = {{QStringLiteral("CODE"), Traduire("Code"), tcTexte, 140, true},
                  {QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 280, true},
                  {QStringLiteral("UNITE_MESURE"), Traduire("Unité"), tcTexte, 90},
                  {QStringLiteral("QUANTITE"), Traduire("Quantité"), tcDecimal, 110},
                  {QStringLiteral("TARE"), Traduire("Tare"), tcDecimal, 100},
                  {QStringLiteral("NB_ARTICLES"), Traduire("Articles"), tcEntier, 100},
                  {QStringLiteral("ACTIF"), Traduire("Proposé"), tcBooleen, 90}};
    d.Grisages = {{QStringLiteral("NB_ARTICLES"), QStringLiteral("0")}};
    d.Service = ServiceConditionnements();
    return d;
}

} // namespace

TxVueConditionnements::TxVueConditionnements(QWidget* parent) : TxVueListeReference(ListeConditionnements(), parent) {}

TxVueFicheConditionnement::TxVueFicheConditionnement(QWidget* parent) : TxVueFicheReference(ServiceConditionnements(), parent)
{
    SetTitre(Traduire("Fiche conditionnement"));
    SetTitres({.Nouveau = Traduire("Nouveau conditionnement"), .NouvelOnglet = Traduire("Nouveau colis"),
               .Objet = TxObjet::Le(Traduire("conditionnement")), .OngletParCode = true});
    QWidget* contenu = AjouterPageReference(this, 640, 248, GlypheColis);
    SetMessagesCode({Traduire("Court : CARTON10, SAC25…"), Traduire("Un code court, en majuscules : CARTON10, PALETTE, SAC25…"),
                     Traduire("Ce code est figé : des articles le portent.")});

    AjouterCode(contenu, 20, 16, 200, 20, true);
    AjouterLibelle(contenu, 240, 16, 380, 60);
    FLsUnite = xPlacer(new TZov_ListeDeroulante, contenu, 20, 96, 200, 72);
    FLsUnite->setObjectName(QStringLiteral("Unite"));
    FLsUnite->SetTitre(Traduire("Unité de mesure"));
    FLsUnite->SetAvecVide(true);
    // Opens the unit selected at that moment: the value is read on the click and not when the form
    // is built.
    FLsUnite->SetOnGerer([this](QObject*) {
        OuvrirFiche(QStringLiteral("PARAM.UNITES.FICHE"), QStringLiteral("PARAM.UNITES"), FLsUnite->Valeur());
    });
    FNbQuantite = xPlacer(new TZov_Nombre, contenu, 240, 96, 180, 72);
    FNbQuantite->setObjectName(QStringLiteral("Quantite"));
    FNbQuantite->SetTitre(Traduire("Quantité"));
    FNbQuantite->SetMessage(Traduire("Contenance proposée"));
    FNbQuantite->SetDecimales(4);
    FNbTare = xPlacer(new TZov_Nombre, contenu, 440, 96, 180, 72);
    FNbTare->setObjectName(QStringLiteral("Tare"));
    FNbTare->SetTitre(Traduire("Tare"));
    FNbTare->SetMessage(Traduire("Poids de l'emballage vide"));
    FNbTare->SetDecimales(4);
    // A packaging often has no tare, so zero shows as an empty field. The quantity has no such
    // setting, because zero is refused there.
    FNbTare->SetZeroVide(true);
    FCbActif = xPlacer(new TZov_Case, contenu, 20, 180, 300, 24);
    FCbActif->setObjectName(QStringLiteral("Actif"));
    FCbActif->SetLibelle(Traduire("Proposé à la saisie"));
    FEtiUsage = xPlacer(new TZov_Etiquette, contenu, 20, 212, 600, 36);
    FEtiUsage->setObjectName(QStringLiteral("Usage"));
    FEtiUsage->SetRole(TxRoleTexte::rtFaible);
    FEtiUsage->SetMultiligne(true);

    DefinirTailleNaturelle(660, 370);
    SurveillerControles(this);
}

// Refills the units from the reference list on each load, so a unit created in the meantime can be
// chosen. The order matters: list first, then the missing unit, then the value.
void TxVueFicheConditionnement::Charger(const QString& cle)
{
    FC = Rogner(cle).isEmpty() ? TxConditionnements::Nouveau() : TxConditionnements::Lire(Rogner(cle));
    FLsUnite->Definir(TxReferences::UnitesMesure());
    ChCode()->SetTexte(FC.Code);
    ChLibelle()->SetTexte(FC.Libelle);
    // The packaging's unit may not be among those proposed. It is then added with its code as
    // label, so that the stored value can still be shown and is kept on saving.
    if (!FC.UniteMesure.isEmpty() && FLsUnite->IndexDuCode(FC.UniteMesure) < 0)
        FLsUnite->Ajouter(FC.UniteMesure, FC.UniteMesure);
    FLsUnite->SetValeur(FC.UniteMesure);
    FNbQuantite->SetValeur(FC.Quantite);
    FNbTare->SetValeur(FC.Tare);
    FCbActif->SetCoche(FC.Actif);
    // A new packaging has nothing to count, so it gets the explanatory text and leaves before the
    // usage query.
    if (!FC.Existant) {
        FigerCode(false);
        FEtiUsage->SetTexte(Traduire("La quantité est la contenance PROPOSÉE : chaque article garde la sienne. La tare est "
                                     "le poids de l'emballage vide, retranché du poids brut sur un article facturé au poids."));
        return;
    }
    const int32_t n = TxConditionnements::NbUtilisations(FC.Code);
    FigerCode(true, MessageCodeFige(n));
    FEtiUsage->SetTexte(n <= 0 ? Traduire("Aucun article ne le porte encore.")
                               : Format(TraduirePluriel(QStringLiteral("%d article le porte. Le renommer casserait ce "
                                                                       "rattachement : le code est figé."),
                                                        QStringLiteral("%d articles le portent. Le renommer casserait ces "
                                                                       "rattachements : le code est figé."),
                                                        n),
                                        {n}));
}

bool TxVueFicheConditionnement::Valider()
{
    if (!FC.Existant && RefuserCodePris(Rogner(ChCode()->Texte()).toUpper()))
        return false;
    // Written as "not above zero" so that zero is refused together with negative numbers. The tare
    // below may be zero, and only a negative one is refused.
    if (!(FNbQuantite->Valeur() > 0)) {
        FNbQuantite->Refuser(Traduire("Au moins une unité"));
        FNbQuantite->Focaliser();
        return false;
    }
    if (FNbTare->Valeur() < 0) {
        FNbTare->Refuser(Traduire("Jamais négative"));
        FNbTare->Focaliser();
        return false;
    }
    return true;
}

// Starts from the loaded record, so a field without a control keeps its value. For an existing
// packaging the code is not read from the screen, because articles refer to it by that code.
QString TxVueFicheConditionnement::Ecrire()
{
    TxConditionnement c = FC;
    if (!c.Existant)
        c.Code = Rogner(ChCode()->Texte()).toUpper();
    c.Libelle = Rogner(ChLibelle()->Texte());
    c.UniteMesure = Rogner(FLsUnite->Valeur());
    c.Quantite = FNbQuantite->Valeur();
    c.Tare = FNbTare->Valeur();
    c.Actif = FCbActif->Coche();
    const QString code = EcrireParService([&] { return TxConditionnements::Enregistrer(c); });
    // Done after the save has returned. Were FC replaced earlier, a failed save would leave the
    // form believing that the packaging exists.
    FC = c;
    FC.Code = code;
    FC.Existant = true;
    ChCode()->SetTexte(FC.Code);
    FigerCode(true, Traduire("Figé : les articles le portent"));
    return code;
}

bool TxVueFicheConditionnement::SupprimerFiche() { return SupprimerParService(FC.Code); }

TxIdentiteReference TxVueFicheConditionnement::Identite() { return {FC.Existant, FC.Code, FC.Libelle}; }

// Built from the controls, so it follows what is typed. A contents of 12.5 with unit KG and no
// tare gives "Contenance proposée : 12,5 KG".
QString TxVueFicheConditionnement::SousTitreFiche()
{
    // Rogner removes the blank left at the end when no unit is chosen.
    QString s = Rogner(Format(Traduire("Contenance proposée : %s %s"), {Quatre(FNbQuantite->Valeur()), FLsUnite->Valeur()}));
    if (FNbTare->Valeur() > 0)
        s += Format(Traduire("  -  tare %s"), {Quatre(FNbTare->Valeur())});
    if (!FCbActif->Coche())
        s += Traduire("  -  plus proposé");
    return s;
}

// ----- Workshops ------------------------------------------------------------------------------

namespace {

// Keyed on ID_ATELIER, as workshops can change code. NB_FICHES counts the article records that
// point to that id.
TxListeReference ListeAteliers()
{
    TxListeReference d;
    d.Titre = Traduire("Ateliers");
    d.CleFiche = QStringLiteral("CATALOGUE.ATELIERS.FICHE");
    d.ChampCle = QStringLiteral("ID_ATELIER");
    d.Singulier = Traduire("atelier");
    d.Pluriel = Traduire("ateliers");
    d.Sql = [] {
        return QStringLiteral("SELECT T.ID_ATELIER, T.CODE, T.LIBELLE, T.ACTIF,  (SELECT COUNT(*) FROM ARTICLES_RIVURA G    "
                              "WHERE G.ID_ATELIER = T.ID_ATELIER) AS NB_FICHES  FROM ATELIERS T");
    };
    d.Colonnes = {{QStringLiteral("CODE"), Traduire("Code"), tcTexte, 120, true},
                  {QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 300, true},
                  {QStringLiteral("NB_FICHES"), Traduire("Fiches"), tcEntier, 130},
                  {QStringLiteral("ACTIF"), Traduire("Actif"), tcBooleen, 80}};
    d.Tri = {{QStringLiteral("CODE"), stCroissant}};
    d.Grisages = {{QStringLiteral("ACTIF"), QStringLiteral("Non")}};
    // The key arrives as text and is turned back into the id. No Refus function is given for
    // workshops, unlike the three code-keyed lists.
    d.Service.Supprimer = [](const QString& cle) { TxAteliers::Supprimer(cle.toInt()); };
    return d;
}

} // namespace

TxVueAteliers::TxVueAteliers(QWidget* parent) : TxVueListeReference(ListeAteliers(), parent) {}

// Keyed on its id: the code may change, so it is never frozen.
TxVueFicheAtelier::TxVueFicheAtelier(QWidget* parent) : TxVueFicheReference({}, parent)
{
    // The form was given an empty service, so this class deletes and checks codes through
    // TxAteliers itself instead of the shared helpers.
    SetTitre(Traduire("Fiche atelier"));
    SetTitres({.Nouveau = Traduire("Nouvel atelier"), .Objet = TxObjet::L(Traduire("atelier")), .OngletParCode = true});
    QWidget* contenu = AjouterPageReference(this, 700, 134, GlypheReparation);

    AjouterCode(contenu, 20, 16, 200, 20, true);
    AjouterLibelle(contenu, 240, 16, 300, 60);
    // One row for the three: the form opens small, next to the article's.
    FCbActif = xPlacer(new TZov_Case, contenu, 560, 40, 140, 24);
    FCbActif->setObjectName(QStringLiteral("Actif"));
    FCbActif->SetLibelle(Traduire("Atelier actif"));
    FEtiUsage = xPlacer(new TZov_Etiquette, contenu, 20, 92, 680, 40);
    FEtiUsage->setObjectName(QStringLiteral("Usage"));
    FEtiUsage->SetRole(TxRoleTexte::rtFaible);
    FEtiUsage->SetMultiligne(true);

    DefinirTailleNaturelle(720, 250);
    SurveillerControles(this);
}

// Run after a load and after a save, with FAtelier already set. A new workshop gets the general
// sentence only; an existing one also gets a second line saying whether it can be deleted or
// should be deactivated, based on a fresh count.
void TxVueFicheAtelier::MajUsage()
{
    QString t = Traduire("L'atelier se choisit dans la fiche d'une pièce, d'une main-d'œuvre ou d'un forfait.");
    if (!FAtelier.EstNouveau()) {
        const int32_t n = TxAteliers::NbUtilisations(FAtelier.Id);
        t += u'\n';
        t += n > 0 ? Format(TraduirePluriel(QStringLiteral("%d fiche porte cet atelier : il ne se supprime pas, il se désactive."),
                                            QStringLiteral("%d fiches portent cet atelier : il ne se supprime pas, il se "
                                                           "désactive."),
                                            n),
                            {n})
                   : Traduire("Aucune fiche ne porte cet atelier : il peut être supprimé.");
    }
    FEtiUsage->SetTexte(Rogner(t));
}

// toInt gives 0 for an empty or non-numeric key, so such a key opens a new workshop, as does a
// negative one.
void TxVueFicheAtelier::Charger(const QString& cle)
{
    const int32_t id = cle.toInt();
    FAtelier = id <= 0 ? TxAteliers::Nouveau() : TxAteliers::Lire(id);
    ChCode()->SetTexte(FAtelier.Code);
    ChLibelle()->SetTexte(FAtelier.Libelle);
    FCbActif->SetCoche(FAtelier.Actif);
    MajUsage();
}

// Runs for existing workshops too, since their code can be edited. The id is passed along because
// the workshop being edited already holds its own code.
bool TxVueFicheAtelier::Valider()
{
    if (TxAteliers::CodePris(Rogner(ChCode()->Texte()).toUpper(), FAtelier.Id)) {
        ChCode()->Refuser(Traduire("Ce code d'atelier existe déjà"));
        ChCode()->Focaliser();
        return false;
    }
    return true;
}

QString TxVueFicheAtelier::Ecrire()
{
    TxAtelier a = FAtelier;
    a.Code = Rogner(ChCode()->Texte());
    a.Libelle = Rogner(ChLibelle()->Texte());
    a.Actif = FCbActif->Coche();
    const int32_t id = TxAteliers::Enregistrer(a);
    // Reads the record back instead of keeping the copy, so the form holds what the database
    // stored, including the id of a new workshop. The code field and the usage note are then
    // brought in line with it.
    FAtelier = TxAteliers::Lire(id);
    ChCode()->SetTexte(FAtelier.Code);
    MajUsage();
    // The id is the key of this form, so it is what goes back to the caller, where the other forms
    // here return their code.
    return QString::number(id);
}

// Deletes by id, directly; true is returned once the call has come back without an exception.
bool TxVueFicheAtelier::SupprimerFiche()
{
    TxAteliers::Supprimer(FAtelier.Id);
    return true;
}

// A workshop has no Existant flag, so existence is taken from EstNouveau, reversed.
TxIdentiteReference TxVueFicheAtelier::Identite() { return {!FAtelier.EstNouveau(), FAtelier.Code, FAtelier.Libelle}; }

QString TxVueFicheAtelier::SousTitreFiche()
{
    if (FAtelier.EstNouveau())
        return Traduire("Atelier du garage");
    // An active workshop needs no subtitle; the state is mentioned only when it is deactivated, as
    // last loaded or saved.
    return FAtelier.Actif ? QString() : Traduire("Désactivé");
}

} // namespace zov
