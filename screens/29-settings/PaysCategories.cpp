/*
 * Maintains two reference tables, countries and sales or purchase categories, each through a list
 * and a form. The lists are plain descriptions (query, columns, sort, service), and the service
 * they share with the forms refuses to delete a code that is still in use. Each form keeps the
 * loaded record in a member, FP or FC, shows it through Afficher, and on saving writes a modified
 * copy, then reads the row again and shows what was stored. The two tables meet in the zone: the
 * country form tells which category its zone would propose.
 */
#include "screens/29-settings/PaysCategories.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/Types.h"
#include "data/lists/Source.h"
#include "data/reference/ListesChoix.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"

#include <QLocale>

namespace zov {

namespace {

const QString Separateur = QStringLiteral("  -  ");

// The codes are the values stored in the ZONE columns and compared in LibelleZone and in the
// queries; a code changed here has to change there too.
void RemplirZones(TZov_ListeDeroulante* l)
{
    l->Ajouter(QStringLiteral("FR"), Traduire("France"));
    l->Ajouter(QStringLiteral("UE"), Traduire("Union européenne"));
    l->Ajouter(QStringLiteral("DOM_TOM"), Traduire("Outre-mer"));
    l->Ajouter(QStringLiteral("HORS_UE"), Traduire("Hors Union européenne"));
}

// Short wording for the subtitles. The comparison is exact, and whatever is not one of the three
// codes, an empty zone included, reads "hors UE".
QString LibelleZone(const QString& zone)
{
    if (zone == QLatin1String("FR"))
        return Traduire("zone FR");
    if (zone == QLatin1String("UE"))
        return Traduire("zone UE");
    if (zone == QLatin1String("DOM_TOM"))
        return Traduire("outre-mer");
    return Traduire("hors UE");
}

// Places a text field at the fixed height of 72 that the rows of both forms count on; the object
// name allows the control to be found later, and longueur caps the typed text.
TZov_Champ* Champ(QWidget* page, const char* nom, const QString& titre, int x, int y, int w, int longueur)
{
    auto* c = xPlacer(new TZov_Champ, page, x, y, w, 72);
    c->setObjectName(QString::fromLatin1(nom));
    c->SetTitre(titre);
    c->SetLongueurMax(longueur);
    return c;
}

TZov_ListeDeroulante* Liste(QWidget* page, const char* nom, const QString& titre, int x, int y, int w)
{
    auto* l = xPlacer(new TZov_ListeDeroulante, page, x, y, w, 72);
    l->setObjectName(QString::fromLatin1(nom));
    l->SetTitre(titre);
    return l;
}

// The list also says how to stop offering it; the form has the box at hand.
QString RefusPays(int32_t n, bool depuisListe)
{
    // Singular and plural are two whole sentences because the verb changes too: 1 gives "1 adresse
    // désigne", 3 gives "3 adresses désignent".
    QString t = Format(n == 1 ? Traduire("%d adresse désigne ce pays : il ne peut pas être supprimé.")
                              : Traduire("%d adresses désignent ce pays : il ne peut pas être supprimé."),
                       {n});
    if (depuisListe)
        t += u' ' + Traduire("Décochez « Proposé à la saisie » pour cesser de le proposer.");
    return t;
}

QString RefusCategorie(int32_t n)
{
    return Format(n == 1 ? Traduire("%d fiche porte cette catégorie : elle ne peut pas être supprimée.")
                         : Traduire("%d fiches portent cette catégorie : elle ne peut pas être supprimée."),
                  {n});
}

// The size is tested first, so the two index reads are within bounds: "FR" passes, "F1", "FRA" and
// an empty text do not.
bool DeuxLettres(const QString& s)
{
    return s.size() == 2 && s[0].isLetter() && s[1].isLetter();
}

// The list also says how to stop offering a country; the form has the box at hand.
TxServiceReference ServicePays(bool depuisListe)
{
    // Filled by position: the usage check with its refusal sentence, the deletion, the existence
    // test and the name of the table's service. The flag is captured by value because the lambda
    // outlives this call.
    return {RefusSiPorte(&TxListePays::NbUtilisations, [depuisListe](int32_t n) { return RefusPays(n, depuisListe); }),
            &TxListePays::Supprimer, &TxListePays::Existe, QStringLiteral("pays")};
}

// A category laid by the software: the data layer's refusal, in the error box.
TxServiceReference ServiceCategories()
{
    return {RefusSiPorte(&TxCategoriesVente::NbUtilisations, &RefusCategorie), &TxCategoriesVente::Supprimer,
            &TxCategoriesVente::Existe, QStringLiteral("categoriesvente")};
}

TxListeReference ListePays()
{
    TxListeReference d{.Titre = Traduire("Pays"), .CleFiche = QStringLiteral("PARAM.PAYS.FICHE"), .Singulier = Traduire("pays"),
                       .Pluriel = Traduire("pays")};
    // The zone is turned into words by the database, so the column sorts and filters on what the
    // user reads. NB_ADRESSES is counted row by row and is 0 for a country no address uses.
    d.Sql = [] {
        auto cite = [](const char* t) { return LitteralSql(Traduire(QString::fromUtf8(t))); };
        return QStringLiteral("SELECT P.CODE, P.NOM, CASE P.ZONE WHEN 'FR' THEN ") + cite("France métropolitaine")
            + QStringLiteral(" WHEN 'UE' THEN ") + cite("Union européenne") + QStringLiteral(" WHEN 'DOM_TOM' THEN ")
            + cite("France d'outre-mer") + QStringLiteral(" ELSE ") + cite("Hors Union européenne")
            + QStringLiteral(" END AS ZONE, P.PREFIXE_TVA, ") + CasOuiNon(QStringLiteral("P.ACTIF"))
            + QStringLiteral(" AS ACTIF, (SELECT COUNT(*) FROM TIERS_ADRESSES A WHERE A.PAYS = P.CODE) AS NB_ADRESSES "
                             "FROM PAYS P");
    };
    d.Colonnes = {{QStringLiteral("CODE"), Traduire("Code"), tcTexte, 80, true},
                  {QStringLiteral("NOM"), Traduire("Nom"), tcTexte, 280, true},
                  {QStringLiteral("ZONE"), Traduire("Zone"), tcTexte, 200},
                  {QStringLiteral("PREFIXE_TVA"), Traduire("Préfixe TVA"), tcTexte, 110},
                  {QStringLiteral("NB_ADRESSES"), Traduire("Adresses"), tcEntier, 100},
                  {QStringLiteral("ACTIF"), Traduire("Actif"), tcTexte, 80}};
    d.Tri = {{QStringLiteral("NOM"), stCroissant}};
    // Compares with the word displayed in the column, not with the stored flag, so it must be the
    // same translation that the query puts there.
    d.Grisages = {{QStringLiteral("ACTIF"), Traduire("Non")}};
    d.Service = ServicePays(true);
    d.AlerterEchec = false;
    return d;
}

TxListeReference ListeCategories()
{
    TxListeReference d{.Titre = Traduire("Catégories achats et ventes"), .CleFiche = QStringLiteral("PARAM.CATEGORIES.FICHE"),
                       .Singulier = Traduire("catégorie"), .Pluriel = Traduire("catégories"), .Feminin = true};
    // One table serves both sides: customers point to it by CATEGORIE_VENTE and suppliers by
    // CATEGORIE_ACHAT, hence two counts.
    d.Sql = [] {
        return QStringLiteral("SELECT V.CODE, V.LIBELLE, V.ZONE, V.CODE_TVA, ") + CasOuiNon(QStringLiteral("V.SOUMIS_TVA"))
            + QStringLiteral(" AS SOUMIS_TVA, (SELECT COUNT(*) FROM TIERS_CLIENT C WHERE C.CATEGORIE_VENTE = V.CODE) AS "
                             "NB_CLIENTS, (SELECT COUNT(*) FROM TIERS_FOURNISSEUR F WHERE F.CATEGORIE_ACHAT = V.CODE) AS "
                             "NB_FOURNISSEURS FROM CATEGORIES_VENTE V");
    };
    d.Colonnes = {{QStringLiteral("CODE"), Traduire("Code"), tcTexte, 130, true},
                  {QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 280, true},
                  {QStringLiteral("ZONE"), Traduire("Zone"), tcTexte, 110},
                  {QStringLiteral("SOUMIS_TVA"), Traduire("Soumis TVA"), tcTexte, 110},
                  {QStringLiteral("CODE_TVA"), Traduire("Taux imposé"), tcTexte, 110},
                  {QStringLiteral("NB_CLIENTS"), Traduire("Clients"), tcEntier, 100},
                  {QStringLiteral("NB_FOURNISSEURS"), Traduire("Fournisseurs"), tcEntier, 120}};
    d.Tri = {{QStringLiteral("CODE"), stCroissant}};
    // Not subject to VAT: only that cell is faint.
    d.Grisages = {{QStringLiteral("SOUMIS_TVA"), Traduire("Non"), true}};
    d.Service = ServiceCategories();
    d.AlerterEchec = false;
    return d;
}

} // namespace

// Returns a sentence in both cases, never an empty text: with categories B1 and A1 in the zone it
// names A1, and with none it says that nothing will be proposed. A database error is left to the
// caller.
QString CategorieProposeePourZone(const QString& zone)
{
    // The one a customer form offers: the first of the zone, by code.
    const QString code = Connexion().ScalaireChaine(
        QStringLiteral("SELECT FIRST 1 CODE FROM CATEGORIES_VENTE WHERE ZONE = ? ORDER BY CODE"), {zone}, QString());
    if (Rogner(code).isEmpty())
        return Traduire("Aucune catégorie de vente ne porte cette zone : rien ne sera proposé sur la fiche client.");
    return Format(Traduire("Catégorie de vente proposée : « %s »."), {Rogner(code)});
}

// ----- Countries ---------------------------------------------------------------------------

TxVuePays::TxVuePays(QWidget* parent) : TxVueListeReference(ListePays(), parent) {}

// Passes false so that the refusal to delete leaves out the advice about the box, which is on this
// form.
TxVueFichePays::TxVueFichePays(QWidget* parent) : TxVueFicheReference(ServicePays(false), parent)
{
    SetTitre(Traduire("Fiche pays"));
    SetTitres({.Nouveau = Traduire("Nouveau pays"), .Objet = TxObjet::Le(Traduire("pays")), .OngletParCode = true});
    QWidget* p = AjouterPageReference(this, 640, 300, GlypheColis);
    AjouterCode(p, 20, 16, 110, 2, true)->SetTitre(Traduire("Code ISO"));
    FChNom = Champ(p, "Nom", Traduire("Nom"), 150, 16, 300, 60);
    FChNom->SetObligatoire(true);
    FCbActif = xPlacer(new TZov_Case, p, 470, 40, 170, 28);
    FCbActif->setObjectName(QStringLiteral("Actif"));
    FCbActif->SetLibelle(Traduire("Proposé à la saisie"));
    FLdZone = Liste(p, "Zone", Traduire("Zone"), 20, 100, 240);
    RemplirZones(FLdZone);
    // The hint depends on the zone alone, so it is worked out again at each change of zone, before
    // any save.
    FLdZone->OnChange = [this](QObject*) { MajCategorie(); };
    FChPrefixe = Champ(p, "Prefixe", Traduire("Préfixe TVA"), 280, 100, 150, 2);
    FChPrefixe->SetMajuscules(true);
    FLdCircuit = Liste(p, "Circuit", Traduire("Circuit électronique"), 450, 100, 170);
    FLdCircuit->SetAvecCode(false);
    FLdCircuit->Ajouter(QStringLiteral("EREPORTING"), Traduire("E-reporting"));
    FLdCircuit->Ajouter(QStringLiteral("FACTURE"), Traduire("Facture électronique"));
    FEtiCategorie = xPlacer(new TZov_Etiquette, p, 20, 184, 600, 40);
    FEtiCategorie->setObjectName(QStringLiteral("Categorie"));
    FEtiCategorie->SetRole(TxRoleTexte::rtFaible);
    FEtiCategorie->SetMultiligne(true);
    DefinirTailleNaturelle(660, 420);
    SurveillerControles(this);
}

void TxVueFichePays::Charger(const QString& cle)
{
    FP = cle.isEmpty() ? TxListePays::Nouveau() : TxListePays::Lire(cle);
    // A non-empty key whose record is gone, deleted from another workstation for instance, is an
    // error; without this test the form would open as a blank new country.
    if (!cle.isEmpty() && !FP.Existant)
        throw EZov(Format(Traduire("Ce code n'existe plus : %s"), {cle}));
    Afficher();
}

// Shared by Charger and Ecrire, so the form looks the same after a save as after a load.
void TxVueFichePays::Afficher()
{
    ChCode()->SetTexte(FP.Code);
    // The code is open for a new country alone: addresses refer to it, and a change would leave
    // them pointing to nothing.
    ChCode()->SetLectureSeule(FP.Existant);
    FChNom->SetTexte(FP.Nom);
    FLdZone->SetValeur(FP.Zone);
    FChPrefixe->SetTexte(FP.PrefixeTva);
    // An empty circuit is shown as EREPORTING, and Ecrire reads the list back, so the next save
    // stores that value.
    FLdCircuit->SetValeur(FP.CircuitFe.isEmpty() ? QStringLiteral("EREPORTING") : FP.CircuitFe);
    FCbActif->SetCoche(FP.Actif);
    MajCategorie();
}

void TxVueFichePays::MajCategorie()
{
    // The line is a mere hint: if its query fails it goes blank, and loading or editing goes on.
    try {
        FEtiCategorie->SetTexte(CategorieProposeePourZone(FLdZone->Valeur()));
    } catch (const std::exception&) {
        FEtiCategorie->SetTexte(QString());
    }
}

// The checks run in field order and stop at the first refusal, which marks the field and moves the
// focus to it. The question to the user comes last, so it is not asked about an entry that would
// be refused anyway.
bool TxVueFichePays::Valider()
{
    auto refuser = [](TZov_Champ* c, const QString& m) {
        c->Refuser(m);
        c->Focaliser();
        return false;
    };
    // Upper case before the tests, as Ecrire does, so "fr" is checked for duplicates under the
    // code that will be stored, "FR".
    const QString code = QLocale().toUpper(Rogner(ChCode()->Texte()));
    if (!FP.Existant) {
        if (!DeuxLettres(code))
            return refuser(ChCode(), Traduire("Deux lettres exactement (code ISO)"));
        // True means the code is taken and has been refused, hence the false returned here.
        if (RefuserCodePris(code))
            return false;
    }
    if (Rogner(FChNom->Texte()).isEmpty())
        return refuser(FChNom, Traduire("Ce champ est obligatoire"));
    const QString prefixe = QLocale().toUpper(Rogner(FChPrefixe->Texte()));
    // An empty prefix is refused in zone UE and accepted elsewhere; one that is filled in needs
    // two letters whatever the zone, so "B" is refused and "BE" passes.
    if (prefixe.isEmpty() && FLdZone->Valeur() == QLatin1String("UE"))
        return refuser(FChPrefixe, Traduire("Obligatoire en zone UE"));
    if (!prefixe.isEmpty() && !DeuxLettres(prefixe))
        return refuser(FChPrefixe, Traduire("Deux lettres exactement"));
    // A company record that names the country instead of coding it follows its new name.
    const QString ancien = Rogner(FP.Nom), nouveau = Rogner(FChNom->Texte());
    // Asks just when an existing country is renamed and a company record holds the old name as
    // text. The user's answer becomes the result, so declining cancels the save; the query is
    // skipped when the name has not changed.
    if (FP.Existant && !ancien.isEmpty() && ancien != nouveau
        && Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM SOCIETES WHERE PAYS = ?"), {ancien}, 0) > 0)
        return Confirmer(Format(Traduire("Les renseignements généraux désignent ce pays par son nom « %s ». Il y sera remplacé "
                                         "par « %s ». Continuer ?"),
                                {ancien, nouveau}), {}, TxGenreBouton::gbPrimaire);
    return true;
}

QString TxVueFichePays::Ecrire()
{
    TxPays p = FP;
    if (!p.Existant)
        p.Code = QLocale().toUpper(Rogner(ChCode()->Texte()));
    p.Nom = Rogner(FChNom->Texte());
    p.Zone = FLdZone->Valeur();
    p.PrefixeTva = QLocale().toUpper(Rogner(FChPrefixe->Texte()));
    p.CircuitFe = FLdCircuit->Valeur();
    p.Actif = FCbActif->Coche();
    // FP must still be the record as loaded: its name is the old one, which the data layer needs
    // beside the new one in p. That is why FP is replaced after the save and not before.
    EnregistrerParService([&] { TxListePays::Enregistrer(p, FP.Nom); });
    // Reads the row again so that the form shows what was really stored. Filling the controls as a
    // load keeps these changes from passing for the user's own.
    ExecuterEnChargement([&] {
        FP = TxListePays::Lire(p.Code);
        Afficher();
    });
    return FP.Code;
}

bool TxVueFichePays::SupprimerFiche() { return SupprimerParService(FP.Code); }

// Built from FP, so it describes the saved record and not the typing in progress: "zone UE  -
// inactif" for an inactive country of that zone.
QString TxVueFichePays::SousTitreFiche()
{
    if (!FP.Existant)
        return {};
    QString s = LibelleZone(FP.Zone);
    if (!FP.Actif)
        s += Separateur + Traduire("inactif");
    return s;
}

// ----- Sales categories --------------------------------------------------------------------

TxVueCategoriesVente::TxVueCategoriesVente(QWidget* parent) : TxVueListeReference(ListeCategories(), parent) {}

TxVueFicheCategorieVente::TxVueFicheCategorieVente(QWidget* parent) : TxVueFicheReference(ServiceCategories(), parent)
{
    SetTitre(Traduire("Fiche catégorie"));
    SetTitres({.Nouveau = Traduire("Nouvelle catégorie"), .Objet = TxObjet::La(Traduire("catégorie")), .OngletParCode = true});
    QWidget* p = AjouterPageReference(this, 640, 220, GlypheColis);
    AjouterCode(p, 20, 16, 140, 20, true);
    AjouterLibelle(p, 180, 16, 300, 60);
    FLdZone = Liste(p, "Zone", Traduire("Zone"), 500, 16, 120);
    // Here the codes serve as their own labels, the same way the list of categories shows them.
    FLdZone->Ajouter(QStringLiteral("FR"), QStringLiteral("FR"));
    FLdZone->Ajouter(QStringLiteral("UE"), QStringLiteral("UE"));
    FLdZone->Ajouter(QStringLiteral("DOM_TOM"), QStringLiteral("DOM_TOM"));
    FLdZone->Ajouter(QStringLiteral("HORS_UE"), QStringLiteral("HORS_UE"));
    FCbSoumis = xPlacer(new TZov_Case, p, 20, 124, 200, 28);
    FCbSoumis->setObjectName(QStringLiteral("Soumis"));
    FCbSoumis->SetLibelle(Traduire("Soumis à la TVA"));
    // An exempt category has no imposed rate, so unticking clears it. The clearing comes before
    // MajTva, which reads the rate to choose its message. FLdTva is created a few lines below,
    // before the handler can run.
    FCbSoumis->OnChange = [this](QObject*) {
        if (!FCbSoumis->Coche())
            FLdTva->SetValeur(QString());
        MajTva();
    };
    FLdTva = Liste(p, "Tva", Traduire("TVA imposée"), 240, 100, 240);
    // The empty choice has a meaning: no imposed rate, so each article's own rate applies.
    FLdTva->SetAvecVide(true);
    FLdTva->OnChange = [this](QObject*) { MajTva(); };
    DefinirTailleNaturelle(660, 380);
    SurveillerControles(this);
}

void TxVueFicheCategorieVente::Charger(const QString& cle)
{
    FC = cle.isEmpty() ? TxCategoriesVente::Nouveau() : TxCategoriesVente::Lire(cle);
    // Same rule as for a country: a key that no longer has a record stops the load instead of
    // showing an empty category.
    if (!cle.isEmpty() && !FC.Existant)
        throw EZov(Format(Traduire("Ce code n'existe plus : %s"), {cle}));
    Afficher();
}

void TxVueFicheCategorieVente::Afficher()
{
    // The rates are fetched at each display and put in the list before SetValeur, which needs the
    // entry to be there to select it.
    QVector<TxCodeLibelle> taux = TxReferences::TauxTva();
    FLdTva->Definir(taux);
    ChCode()->SetTexte(FC.Code);
    ChCode()->SetLectureSeule(FC.Existant);
    ChCode()->SetMessage(FC.Systeme ? Traduire("Figé : posé par le logiciel") : QString());
    ChLibelle()->SetTexte(FC.Libelle);
    // A record without a zone is shown as FR, and that is what the next save writes.
    FLdZone->SetValeur(FC.Zone.isEmpty() ? QStringLiteral("FR") : FC.Zone);
    FCbSoumis->SetCoche(FC.SoumisTva);
    // The box is disabled and the rate list is read-only for a system category, in step with
    // Ecrire, which leaves both values alone.
    FCbSoumis->setEnabled(!FC.Systeme);
    FLdTva->SetValeur(FC.CodeTva);
    FLdTva->SetLectureSeule(FC.Systeme);
    // Last, because it reads the box and the rate list filled just above.
    MajTva();
}

// Three cases: a system category says it is frozen, a ticked box without a rate explains that the
// articles' rates apply, and the rest, an imposed rate or an exempt category, shows no message.
void TxVueFicheCategorieVente::MajTva()
{
    if (FC.Systeme)
        FLdTva->SetMessage(Traduire("Figé : posé par le logiciel"));
    else if (FCbSoumis->Coche() && Rogner(FLdTva->Valeur()).isEmpty())
        FLdTva->SetMessage(Traduire("TVA calculée au taux porté par chaque article."));
    else
        FLdTva->SetMessage(QString());
    // A system category keeps its list enabled even when exempt, so the frozen value stays
    // readable; its read-only state prevents changes.
    FLdTva->setEnabled(FCbSoumis->Coche() || FC.Systeme);
}

bool TxVueFicheCategorieVente::Valider()
{
    // An existing category has its code locked, so the duplicate test would find the record
    // itself; the short circuit skips it.
    return FC.Existant || !RefuserCodePris(QLocale().toUpper(Rogner(ChCode()->Texte())));
}

QString TxVueFicheCategorieVente::Ecrire()
{
    TxCategorieVente c = FC;
    if (!c.Existant)
        c.Code = QLocale().toUpper(Rogner(ChCode()->Texte()));
    c.Libelle = Rogner(ChLibelle()->Texte());
    c.Zone = FLdZone->Valeur();
    if (!c.Systeme) {
        // The software's own categories keep their VAT rule.
        c.SoumisTva = FCbSoumis->Coche();
        // An unticked box stores an empty rate whatever the list holds, so an exempt category is
        // not saved with a rate.
        c.CodeTva = c.SoumisTva ? Rogner(FLdTva->Valeur()) : QString();
    }
    EnregistrerParService([&] { TxCategoriesVente::Enregistrer(c); });
    // FC takes the stored row, Existant included, and Afficher then locks the code of a category
    // that was new a moment ago.
    ExecuterEnChargement([&] {
        FC = TxCategoriesVente::Lire(c.Code);
        Afficher();
    });
    return FC.Code;
}

bool TxVueFicheCategorieVente::SupprimerFiche()
{
    // Answered before the service is asked, as a plain warning; false leaves the form open on the
    // record. Other categories still go through the usage check.
    if (FC.Systeme) {
        Alerter(TraduirePhrase("Cette catégorie est posée par le logiciel : elle ne se supprime pas."));
        return false;
    }
    return SupprimerParService(FC.Code);
}

QString TxVueFicheCategorieVente::SousTitreFiche()
{
    // A stored category is described from FC, a new one from the controls, since its record has
    // nothing saved to show. Example: "Soumis à TVA  -  zone FR".
    const bool soumis = FC.Existant ? FC.SoumisTva : FCbSoumis->Coche();
    const QString zone = FC.Existant ? FC.Zone : FLdZone->Valeur();
    return (soumis ? Traduire("Soumis à TVA") : Traduire("Non soumis à TVA")) + Separateur + LibelleZone(zone);
}

} // namespace zov
