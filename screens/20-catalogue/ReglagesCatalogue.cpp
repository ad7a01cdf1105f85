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
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"

#include <QLocale>
#include <QScrollArea>

#include <cmath>

namespace zov {

namespace {

const char* const KModes[] = {"AUCUN", "PROCHE", "SUPERIEUR", "INFERIEUR", "PSY_PROCHE", "PSY_SUPERIEUR", "PSY_INFERIEUR"};

void ViderListeArrondis() { TxReferences::Vider(QStringLiteral("arrondis")); }

Monnaie EnMonnaie(double v) { return Monnaie::DepuisDouble(v); }

} // namespace

QString xRefusSuppressionArrondi(const QString& code)
{
    const int32_t n = TxPolitiquesArrondi::NbUtilisations(code);
    if (n <= 0)
        return {};
    return Format(TraduirePluriel(QStringLiteral("%d tarif porte cette politique : elle ne peut pas être supprimée."),
                                  QStringLiteral("%d tarifs portent cette politique : elle ne peut pas être supprimée."), n),
                  {n});
}

// ----- The list --------------------------------------------------------------------------------

TxVueArrondis::TxVueArrondis(QWidget* parent) : TxVueFichier(parent)
{
    SetTitre(Traduire("Politiques d'arrondis"));
    Construire();
}

QString TxVueArrondis::SqlListe()
{
    return QStringLiteral("SELECT A.CODE, A.LIBELLE, A.PAS,  A.MODE_ARRONDI FROM POLITIQUES_ARRONDI A");
}

void TxVueArrondis::DefinirColonnes()
{
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("CODE"), Traduire("Code"), tcTexte, 120, true, true);
    AjouterColonne(QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 300, true, true);
    AjouterColonne(QStringLiteral("PAS"), Traduire("Valeur"), tcDecimal, 120, true);
    AjouterColonne(QStringLiteral("MODE_ARRONDI"), Traduire("Mode"), tcTexte, 200, true);
}

QString TxVueArrondis::NomSingulier() { return Traduire("politique d'arrondi"); }
QString TxVueArrondis::NomPluriel() { return Traduire("politiques d'arrondis"); }

bool TxVueArrondis::SupprimerCle(const QString& cle)
{
    const QString refus = xRefusSuppressionArrondi(cle);
    if (!refus.isEmpty()) {
        Alerter(refus);
        return false;
    }
    try {
        TxPolitiquesArrondi::Supprimer(cle);
    } catch (const std::exception& e) {
        Alerter(TxConnexion::TraduireErreurOuMessage(e));
        return false;
    }
    ViderListeArrondis();
    return true;
}

// ----- The form ---------------------------------------------------------------------------------

TxVueFicheArrondi::TxVueFicheArrondi(QWidget* parent) : TxVueFiche(parent)
{
    SetTitre(Traduire("Fiche politique d'arrondi"));
    FPageGeneral = new QScrollArea;
    FPageGeneral->setFrameShape(QFrame::NoFrame);
    FPageGeneral->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* contenu = new QWidget;
    contenu->setAutoFillBackground(true);
    QPalette pal = contenu->palette();
    pal.setColor(QPalette::Window, VersQColor(Couleurs().Fond));
    contenu->setPalette(pal);
    FPageGeneral->setWidget(contenu);
    FPageGeneral->setWidgetResizable(true);

    FChCode = xPlacer(new TZov_Champ, contenu, 20, 16, 200, 72);
    FChCode->setObjectName(QStringLiteral("Code"));
    FChCode->SetTitre(Traduire("Code"));
    FChCode->SetObligatoire(true);
    FChCode->SetLongueurMax(20);
    FChCode->SetMajuscules(true);
    FChLibelle = xPlacer(new TZov_Champ, contenu, 240, 16, 400, 72);
    FChLibelle->setObjectName(QStringLiteral("Libelle"));
    FChLibelle->SetTitre(Traduire("Libellé"));
    FChLibelle->SetObligatoire(true);
    FChLibelle->SetLongueurMax(60);
    FNbPas = xPlacer(new TZov_Nombre, contenu, 20, 96, 200, 72);
    FNbPas->setObjectName(QStringLiteral("Pas"));
    FNbPas->SetTitre(Traduire("Valeur"));
    FNbPas->SetMessage(Traduire("De 0 à 9 999,99"));
    FNbPas->SetDecimales(2);
    FLsMode = xPlacer(new TZov_ListeDeroulante, contenu, 240, 96, 400, 72);
    FLsMode->setObjectName(QStringLiteral("Mode"));
    FLsMode->SetTitre(Traduire("Mode d'arrondi"));
    for (const char* m : KModes)
        FLsMode->Ajouter(QString::fromLatin1(m), LibelleModeArrondi(ModeArrondiDeCode(QString::fromLatin1(m))));
    FLsMode->SetAvecCode(false);
    FLsMode->SetAvecVide(false);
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
    contenu->setMinimumSize(Echelle(660), Echelle(340));
    FLsMode->OnSelection = [this](QObject*) { EssaiChange(); };
    FNbPas->OnChange = [this](QObject*) { EssaiChange(); };
    FNbTest->OnChange = [this](QObject*) { EssaiChange(); };

    Sections()->Ajouter(QStringLiteral("GENERAL"), Traduire("Général"), FPageGeneral, 0xE713);
    DefinirTailleNaturelle(680, 470);
    SurveillerControles(this);
}

void TxVueFicheArrondi::FigerCode(bool fige)
{
    FChCode->SetLectureSeule(fige);
    FChCode->SetMessage(fige ? Traduire("Figé : déjà référencé") : Traduire("Court : CENT, PSY99…"));
    FChCode->SetMessageDetail(fige ? Traduire("Ce code est figé : des tarifs le porteront.")
                                   : Traduire("Un code court, en majuscules : CENT, EUROSUP, PSY99…"));
}

void TxVueFicheArrondi::Charger(const QString& cle)
{
    FP = Rogner(cle).isEmpty() ? TxPolitiquesArrondi::Nouveau() : TxPolitiquesArrondi::Lire(Rogner(cle));
    FChCode->SetTexte(FP.Code);
    FChLibelle->SetTexte(FP.Libelle);
    FNbPas->SetValeur(FP.Pas.VersDouble());
    FLsMode->SetValeur(QString::fromLatin1(KModes[ModeArrondiDeCode(FP.Mode)]));
    FigerCode(FP.Existant);
    if (FNbTest->Valeur() == 0)
        FNbTest->SetValeur(245);
    MajEssai();
}

void TxVueFicheArrondi::EssaiChange()
{
    if (EnChargement())
        return;
    MajEssai();
    MarquerModifiee();
}

void TxVueFicheArrondi::MajEssai()
{
    const TxModeArrondi mode = ModeArrondiDeCode(FLsMode->Valeur());
    const Monnaie t = EnMonnaie(FNbTest->Valeur()), s = EnMonnaie(FNbPas->Valeur());
    const auto f = [](Monnaie m) { return FormaterMontantSymbole(m); };
    Monnaie r = t;
    try {
        r = Arrondir(t, s, mode);
    } catch (const std::exception&) {
    }
    FEtiResultat->SetTexte(QStringLiteral("%1   →   %2").arg(f(t), f(r)));
    if (mode == maAucun || !(s > Monnaie())) {
        FEtiExplication->SetTexte(
            Traduire("Cette politique n'arrondit rien : le prix passe tel quel. Une valeur à zéro annule la ligne") +
            QStringLiteral("."));
    } else if (EstArrondiPsychologique(mode)) {
        const Monnaie un = Monnaie::DepuisEntier(1);
        FEtiExplication->SetTexte(
            Format(Traduire("Arrondi psychologique : le prix se terminera par %s — par exemple %s, %s, %s."),
                   {f(s), f(r), f(Arrondir(t + un, s, maPsySuperieur)), f(Arrondir(t + un + un, s, maPsySuperieur))}));
    } else {
        FEtiExplication->SetTexte(
            Format(Traduire("Arrondi ordinaire : le prix sera un multiple de %s — par exemple %s, %s, %s."),
                   {f(s), f(s), f(s + s), f(s + s + s)}));
    }
}

bool TxVueFicheArrondi::Valider()
{
    if (!FP.Existant && TxPolitiquesArrondi::Existe(Rogner(FChCode->Texte()).toUpper())) {
        FChCode->Refuser(Traduire("Ce code est déjà attribué"));
        FChCode->Focaliser();
        return false;
    }
    const double pas = FNbPas->Valeur();
    if (pas < 0 || pas > 9999.99) {
        FNbPas->Refuser(Traduire("Entre 0 et 9 999,99"));
        FNbPas->Focaliser();
        return false;
    }
    return true;
}

QString TxVueFicheArrondi::Ecrire()
{
    TxPolitiqueArrondi p = FP;
    if (!p.Existant)
        p.Code = Rogner(FChCode->Texte()).toUpper();
    p.Libelle = Rogner(FChLibelle->Texte());
    p.Pas = EnMonnaie(FNbPas->Valeur());
    p.Mode = FLsMode->Valeur();
    QString code;
    try {
        code = TxPolitiquesArrondi::Enregistrer(p);
    } catch (const std::exception& e) {
        Alerter(TxConnexion::TraduireErreurOuMessage(e));
        return {};
    }
    ViderListeArrondis();
    FP = p;
    FP.Code = code;
    FP.Existant = true;
    FChCode->SetTexte(FP.Code);
    FigerCode(true);
    return code;
}

bool TxVueFicheArrondi::SupprimerFiche()
{
    const QString refus = xRefusSuppressionArrondi(FP.Code);
    if (!refus.isEmpty()) {
        Alerter(refus);
        return false;
    }
    try {
        TxPolitiquesArrondi::Supprimer(FP.Code);
    } catch (const std::exception& e) {
        Alerter(TxConnexion::TraduireErreurOuMessage(e));
        return false;
    }
    ViderListeArrondis();
    return true;
}

QString TxVueFicheArrondi::TitreFiche()
{
    return FP.Existant ? FP.Code + QStringLiteral("  -  ") + FP.Libelle : Traduire("Nouvelle politique d'arrondi");
}

QString TxVueFicheArrondi::SousTitreFiche()
{
    QString s = FLsMode->Libelle();
    if (FNbPas->Valeur() > 0)
        s += Traduire(", pas de ") + FormaterMontantSymbole(EnMonnaie(FNbPas->Valeur()));
    return s;
}

QString TxVueFicheArrondi::Designation() { return Traduire("La politique d'arrondi"); }

QString TxVueFicheArrondi::TitreOnglet() { return FP.Existant ? FP.Code : Traduire("Nouvel arrondi"); }

// ----- Units of measure -------------------------------------------------------------------------

namespace {

void ViderListeUnites() { TxReferences::Vider(QStringLiteral("unitesmesure")); }

} // namespace

QString xRefusSuppressionUnite(const QString& code)
{
    const int32_t n = TxUnitesMesure::NbUtilisations(code);
    if (n <= 0)
        return {};
    return Format(TraduirePluriel(QStringLiteral("%d article ou conditionnement porte cette unité : elle ne peut pas être supprimée."),
                                  QStringLiteral("%d articles ou conditionnements portent cette unité : elle ne peut pas être "
                                                 "supprimée."),
                                  n),
                  {n});
}

TxVueUnites::TxVueUnites(QWidget* parent) : TxVueFichier(parent)
{
    SetTitre(Traduire("Unités de mesure"));
    Construire();
}

QString TxVueUnites::SqlListe()
{
    return QStringLiteral("SELECT U.CODE, U.LIBELLE, U.DECIMALES, COALESCE(NULLIF(TRIM(U.CODE_NORME), ''), ") +
           LitteralSql(Traduire("Non choisi")) + QStringLiteral(") AS CODE_NORME, ") +
           TxListeArticles::ColonneSiComptes(QStringLiteral("SELECT COUNT(*) FROM ARTICLES A WHERE A.UNITE_VENTE = U.CODE"),
                                             QStringLiteral("NB_VENTE")) +
           QStringLiteral(", ") +
           TxListeArticles::ColonneSiComptes(QStringLiteral("SELECT COUNT(*) FROM ARTICLES A WHERE A.UNITE_STOCKAGE = U.CODE"),
                                             QStringLiteral("NB_STOCK")) +
           QStringLiteral(", (SELECT COUNT(*) FROM ARTICLES_FOURNISSEURS F WHERE F.UNITE_ACHAT = U.CODE) + (SELECT COUNT(*) "
                          "FROM CONDITIONNEMENTS C WHERE C.UNITE_MESURE = U.CODE) AS NB_AUTRES FROM UNITES_MESURE U");
}

void TxVueUnites::DefinirColonnes()
{
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("CODE"), Traduire("Code"), tcTexte, 120, true, true);
    AjouterColonne(QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 320, true, true);
    AjouterColonne(QStringLiteral("DECIMALES"), Traduire("Décimales"), tcEntier, 100, true);
    AjouterColonne(QStringLiteral("CODE_NORME"), Traduire("Code de la norme"), tcTexte, 140, true);
    AjouterColonne(QStringLiteral("NB_VENTE"), Traduire("En vente"), tcEntier, 100, true);
    AjouterColonne(QStringLiteral("NB_STOCK"), Traduire("En stock"), tcEntier, 100, true);
    AjouterColonne(QStringLiteral("NB_AUTRES"), Traduire("Ailleurs"), tcEntier, 100, true);
}

void TxVueUnites::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    auto r = std::make_unique<TxRegleCouleur>();
    r->Colonne = QStringLiteral("NB_VENTE");
    r->Operateur = orEgal;
    r->Valeur = QStringLiteral("0");
    r->Texte = int32_t(Couleurs().TexteFaible);
    r->Cible = crLigne;
    Disposition()->Regles().push_back(std::move(r));
}

QString TxVueUnites::NomSingulier() { return Traduire("unité de mesure"); }
QString TxVueUnites::NomPluriel() { return Traduire("unités de mesure"); }

bool TxVueUnites::SupprimerCle(const QString& cle)
{
    const QString refus = xRefusSuppressionUnite(cle);
    if (!refus.isEmpty()) {
        Alerter(refus);
        return false;
    }
    try {
        TxUnitesMesure::Supprimer(cle);
    } catch (const std::exception& e) {
        Alerter(TxConnexion::TraduireErreurOuMessage(e));
        return false;
    }
    ViderListeUnites();
    return true;
}

TxVueFicheUnite::TxVueFicheUnite(QWidget* parent) : TxVueFiche(parent)
{
    SetTitre(Traduire("Fiche unité de mesure"));
    FPageGeneral = new QScrollArea;
    FPageGeneral->setFrameShape(QFrame::NoFrame);
    FPageGeneral->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* contenu = new QWidget;
    contenu->setAutoFillBackground(true);
    QPalette pal = contenu->palette();
    pal.setColor(QPalette::Window, VersQColor(Couleurs().Fond));
    contenu->setPalette(pal);
    FPageGeneral->setWidget(contenu);
    FPageGeneral->setWidgetResizable(true);

    FChCode = xPlacer(new TZov_Champ, contenu, 20, 16, 150, 72);
    FChCode->setObjectName(QStringLiteral("Code"));
    FChCode->SetTitre(Traduire("Code"));
    FChCode->SetObligatoire(true);
    FChCode->SetLongueurMax(20);
    FChLibelle = xPlacer(new TZov_Champ, contenu, 190, 16, 270, 72);
    FChLibelle->setObjectName(QStringLiteral("Libelle"));
    FChLibelle->SetTitre(Traduire("Libellé"));
    FChLibelle->SetObligatoire(true);
    FChLibelle->SetLongueurMax(60);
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
    contenu->setMinimumSize(Echelle(600), Echelle(240));

    Sections()->Ajouter(QStringLiteral("GENERAL"), Traduire("Général"), FPageGeneral, 0xE7B8);
    DefinirTailleNaturelle(620, 400);
    SurveillerControles(this);
}

void TxVueFicheUnite::FigerCode(bool fige)
{
    FChCode->SetLectureSeule(fige);
    FChCode->SetMessage(fige ? Traduire("Figé : déjà référencé") : Traduire("Court : M2, T, Frf…"));
    FChCode->SetMessageDetail(fige ? Traduire("Ce code est figé : des articles le portent.")
                                   : Traduire("Un code court, en majuscules : M2, T, Frf, Ens…"));
}

void TxVueFicheUnite::Charger(const QString& cle)
{
    FU = Rogner(cle).isEmpty() ? TxUnitesMesure::Nouveau() : TxUnitesMesure::Lire(Rogner(cle));
    FChCode->SetTexte(FU.Code);
    FChLibelle->SetTexte(FU.Libelle);
    FNbDecimales->SetValeur(FU.Decimales);
    const QString norme = Rogner(FU.CodeNorme).toUpper();
    FLsCodeNorme->Vider();
    bool connu = norme.isEmpty();
    for (const TxCodeNormeUnite& c : TxUnitesMesure::CodesNorme()) {
        FLsCodeNorme->Ajouter(c.Code, c.Libelle);
        connu = connu || c.Code == norme;
    }
    if (!connu)
        FLsCodeNorme->Ajouter(norme, Traduire("Autre code de la norme"));
    FLsCodeNorme->SetIndication(Traduire("Non choisi"));
    FLsCodeNorme->SetValeur(norme);
    FLsCodeNorme->SetMessage(Traduire("Transmis sur la facture électronique"));
    FLsCodeNorme->SetMessageDetail(
        Traduire("Le code de la recommandation 20 de la CEE-ONU, transmis sur la facture électronique à la place de votre "
                 "code : C62 pour l'unité, MTK pour le mètre carré, HUR pour l'heure… Non choisi, la facture électronique "
                 "le devine d'après votre code quand elle le peut, sinon elle transmet C62 et le signale."));
    FigerCode(FU.Existant);
    if (FU.Existant) {
        const int32_t n = TxUnitesMesure::NbUtilisations(FU.Code);
        FEtiUsage->SetTexte(Format(TraduirePluriel(QStringLiteral("%d article ou conditionnement la porte."),
                                                   QStringLiteral("%d articles ou conditionnements la portent."), n),
                                   {n}));
    } else {
        FEtiUsage->SetTexte(Traduire("Les décimales disent avec quelle finesse la quantité se saisit : trois pour une "
                                     "tonne, aucune pour un forfait."));
    }
}

bool TxVueFicheUnite::Valider()
{
    if (!FU.Existant && TxUnitesMesure::Existe(Rogner(FChCode->Texte()))) {
        FChCode->Refuser(Traduire("Ce code est déjà attribué"));
        FChCode->Focaliser();
        return false;
    }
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
        u.Code = Rogner(FChCode->Texte());
    u.Libelle = Rogner(FChLibelle->Texte());
    u.Decimales = int32_t(std::lround(FNbDecimales->Valeur()));
    u.CodeNorme = Rogner(FLsCodeNorme->Valeur()).toUpper();
    if (!u.Existant && u.CodeNorme.isEmpty())
        u.CodeNorme = QStringLiteral("C62");
    QString code;
    try {
        code = TxUnitesMesure::Enregistrer(u);
    } catch (const std::exception& e) {
        Alerter(TxConnexion::TraduireErreurOuMessage(e));
        return {};
    }
    ViderListeUnites();
    FU = u;
    FU.Code = code;
    FU.Existant = true;
    FChCode->SetTexte(FU.Code);
    FigerCode(true);
    return code;
}

bool TxVueFicheUnite::SupprimerFiche()
{
    const QString refus = xRefusSuppressionUnite(FU.Code);
    if (!refus.isEmpty()) {
        Alerter(refus);
        return false;
    }
    try {
        TxUnitesMesure::Supprimer(FU.Code);
    } catch (const std::exception& e) {
        Alerter(TxConnexion::TraduireErreurOuMessage(e));
        return false;
    }
    ViderListeUnites();
    return true;
}

QString TxVueFicheUnite::TitreFiche()
{
    return FU.Existant ? FU.Code + QStringLiteral("  -  ") + FU.Libelle : Traduire("Nouvelle unité de mesure");
}

QString TxVueFicheUnite::SousTitreFiche()
{
    const int n = int(std::lround(FNbDecimales->Valeur()));
    return Format(TraduirePluriel(QStringLiteral("%d décimale à la saisie"), QStringLiteral("%d décimales à la saisie"), n),
                  {n});
}

QString TxVueFicheUnite::Designation() { return Traduire("L'unité de mesure"); }

QString TxVueFicheUnite::TitreOnglet() { return FU.Existant ? FU.Code : Traduire("Nouvelle unité"); }

// ----- Packaging units ------------------------------------------------------------------------

namespace {

void ViderListeConditionnements() { TxReferences::Vider(QStringLiteral("conditionnements")); }

QString Quatre(double v)
{
    // "#,##0.####": the dossier's separators, up to four decimals, none when whole.
    QString t = FormaterNombre(v, 4);
    const int sep = int(t.size()) - 5;
    if (sep > 0 && !t.at(sep).isDigit()) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.size() == sep + 1)
            t.chop(1);
    }
    return t;
}

} // namespace

QString xRefusSuppressionConditionnement(const QString& code)
{
    const int32_t n = TxConditionnements::NbUtilisations(code);
    if (n <= 0)
        return {};
    return Format(TraduirePluriel(QStringLiteral("%d article porte ce conditionnement : il ne peut pas être supprimé."),
                                  QStringLiteral("%d articles portent ce conditionnement : il ne peut pas être supprimé."), n),
                  {n});
}

TxVueConditionnements::TxVueConditionnements(QWidget* parent) : TxVueFichier(parent)
{
    SetTitre(Traduire("Conditionnements"));
    Construire();
}

QString TxVueConditionnements::SqlListe()
{
    return QStringLiteral("SELECT C.CODE, C.LIBELLE, C.UNITE_MESURE,  C.QUANTITE, C.TARE, C.ACTIF,  (SELECT COUNT(*) FROM "
                          "ARTICLES_CONDITIONNEMENTS A     WHERE A.CODE = C.CODE) AS NB_ARTICLES  FROM CONDITIONNEMENTS C");
}

void TxVueConditionnements::DefinirColonnes()
{
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("CODE"), Traduire("Code"), tcTexte, 140, true, true);
    AjouterColonne(QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 280, true, true);
    AjouterColonne(QStringLiteral("UNITE_MESURE"), Traduire("Unité"), tcTexte, 90, true);
    AjouterColonne(QStringLiteral("QUANTITE"), Traduire("Quantité"), tcDecimal, 110, true);
    AjouterColonne(QStringLiteral("TARE"), Traduire("Tare"), tcDecimal, 100, true);
    AjouterColonne(QStringLiteral("NB_ARTICLES"), Traduire("Articles"), tcEntier, 100, true);
    AjouterColonne(QStringLiteral("ACTIF"), Traduire("Proposé"), tcBooleen, 90, true);
}

void TxVueConditionnements::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    auto r = std::make_unique<TxRegleCouleur>();
    r->Colonne = QStringLiteral("NB_ARTICLES");
    r->Operateur = orEgal;
    r->Valeur = QStringLiteral("0");
    r->Texte = int32_t(Couleurs().TexteFaible);
    r->Cible = crLigne;
    Disposition()->Regles().push_back(std::move(r));
}

QString TxVueConditionnements::NomSingulier() { return Traduire("conditionnement"); }
QString TxVueConditionnements::NomPluriel() { return Traduire("conditionnements"); }

bool TxVueConditionnements::SupprimerCle(const QString& cle)
{
    const QString refus = xRefusSuppressionConditionnement(cle);
    if (!refus.isEmpty()) {
        Alerter(refus);
        return false;
    }
    try {
        TxConditionnements::Supprimer(cle);
    } catch (const std::exception& e) {
        Alerter(TxConnexion::TraduireErreurOuMessage(e));
        return false;
    }
    ViderListeConditionnements();
    return true;
}

TxVueFicheConditionnement::TxVueFicheConditionnement(QWidget* parent) : TxVueFiche(parent)
{
    SetTitre(Traduire("Fiche conditionnement"));
    FPageGeneral = new QScrollArea;
    FPageGeneral->setFrameShape(QFrame::NoFrame);
    FPageGeneral->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* contenu = new QWidget;
    contenu->setAutoFillBackground(true);
    QPalette pal = contenu->palette();
    pal.setColor(QPalette::Window, VersQColor(Couleurs().Fond));
    contenu->setPalette(pal);
    FPageGeneral->setWidget(contenu);
    FPageGeneral->setWidgetResizable(true);

    FChCode = xPlacer(new TZov_Champ, contenu, 20, 16, 200, 72);
    FChCode->setObjectName(QStringLiteral("Code"));
    FChCode->SetTitre(Traduire("Code"));
    FChCode->SetObligatoire(true);
    FChCode->SetLongueurMax(20);
    FChCode->SetMajuscules(true);
    FChLibelle = xPlacer(new TZov_Champ, contenu, 240, 16, 380, 72);
    FChLibelle->setObjectName(QStringLiteral("Libelle"));
    FChLibelle->SetTitre(Traduire("Libellé"));
    FChLibelle->SetObligatoire(true);
    FChLibelle->SetLongueurMax(60);
    FLsUnite = xPlacer(new TZov_ListeDeroulante, contenu, 20, 96, 200, 72);
    FLsUnite->setObjectName(QStringLiteral("Unite"));
    FLsUnite->SetTitre(Traduire("Unité de mesure"));
    FLsUnite->SetAvecVide(true);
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
    FNbTare->SetZeroVide(true);
    FCbActif = xPlacer(new TZov_Case, contenu, 20, 180, 300, 24);
    FCbActif->setObjectName(QStringLiteral("Actif"));
    FCbActif->SetLibelle(Traduire("Proposé à la saisie"));
    FEtiUsage = xPlacer(new TZov_Etiquette, contenu, 20, 212, 600, 36);
    FEtiUsage->setObjectName(QStringLiteral("Usage"));
    FEtiUsage->SetRole(TxRoleTexte::rtFaible);
    FEtiUsage->SetMultiligne(true);
    contenu->setMinimumSize(Echelle(640), Echelle(248));

    Sections()->Ajouter(QStringLiteral("GENERAL"), Traduire("Général"), FPageGeneral, 0xE7B8);
    DefinirTailleNaturelle(660, 370);
    SurveillerControles(this);
}

void TxVueFicheConditionnement::FigerCode(bool fige, const QString& message)
{
    FChCode->SetLectureSeule(fige);
    FChCode->SetMessage(fige ? message : Traduire("Court : CARTON10, SAC25…"));
    FChCode->SetMessageDetail(fige ? Traduire("Ce code est figé : des articles le portent.")
                                   : Traduire("Un code court, en majuscules : CARTON10, PALETTE, SAC25…"));
}

void TxVueFicheConditionnement::Charger(const QString& cle)
{
    FC = Rogner(cle).isEmpty() ? TxConditionnements::Nouveau() : TxConditionnements::Lire(Rogner(cle));
    FLsUnite->Definir(TxReferences::UnitesMesure());
    FChCode->SetTexte(FC.Code);
    FChLibelle->SetTexte(FC.Libelle);
    if (!FC.UniteMesure.isEmpty() && FLsUnite->IndexDuCode(FC.UniteMesure) < 0)
        FLsUnite->Ajouter(FC.UniteMesure, FC.UniteMesure);
    FLsUnite->SetValeur(FC.UniteMesure);
    FNbQuantite->SetValeur(FC.Quantite);
    FNbTare->SetValeur(FC.Tare);
    FCbActif->SetCoche(FC.Actif);
    FigerCode(FC.Existant, Traduire("Figé : déjà référencé"));
    if (!FC.Existant) {
        FEtiUsage->SetTexte(Traduire("La quantité est la contenance PROPOSÉE : chaque article garde la sienne. La tare est "
                                     "le poids de l'emballage vide, retranché du poids brut sur un article facturé au poids."));
        return;
    }
    const int32_t n = TxConditionnements::NbUtilisations(FC.Code);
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
    if (!FC.Existant && TxConditionnements::Existe(Rogner(FChCode->Texte()).toUpper())) {
        FChCode->Refuser(Traduire("Ce code est déjà attribué"));
        FChCode->Focaliser();
        return false;
    }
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

QString TxVueFicheConditionnement::Ecrire()
{
    TxConditionnement c = FC;
    if (!c.Existant)
        c.Code = Rogner(FChCode->Texte()).toUpper();
    c.Libelle = Rogner(FChLibelle->Texte());
    c.UniteMesure = Rogner(FLsUnite->Valeur());
    c.Quantite = FNbQuantite->Valeur();
    c.Tare = FNbTare->Valeur();
    c.Actif = FCbActif->Coche();
    QString code;
    try {
        code = TxConditionnements::Enregistrer(c);
    } catch (const std::exception& e) {
        Alerter(TxConnexion::TraduireErreurOuMessage(e));
        return {};
    }
    ViderListeConditionnements();
    FC = c;
    FC.Code = code;
    FC.Existant = true;
    FChCode->SetTexte(FC.Code);
    FigerCode(true, Traduire("Figé : les articles le portent"));
    return code;
}

bool TxVueFicheConditionnement::SupprimerFiche()
{
    const QString refus = xRefusSuppressionConditionnement(FC.Code);
    if (!refus.isEmpty()) {
        Alerter(refus);
        return false;
    }
    try {
        TxConditionnements::Supprimer(FC.Code);
    } catch (const std::exception& e) {
        Alerter(TxConnexion::TraduireErreurOuMessage(e));
        return false;
    }
    ViderListeConditionnements();
    return true;
}

QString TxVueFicheConditionnement::TitreFiche()
{
    return FC.Existant ? FC.Code + QStringLiteral("  -  ") + FC.Libelle : Traduire("Nouveau conditionnement");
}

QString TxVueFicheConditionnement::SousTitreFiche()
{
    QString s = Rogner(Format(Traduire("Contenance proposée : %s %s"), {Quatre(FNbQuantite->Valeur()), FLsUnite->Valeur()}));
    if (FNbTare->Valeur() > 0)
        s += Format(Traduire("  -  tare %s"), {Quatre(FNbTare->Valeur())});
    if (!FCbActif->Coche())
        s += Traduire("  -  plus proposé");
    return s;
}

QString TxVueFicheConditionnement::Designation() { return Traduire("Le conditionnement"); }

QString TxVueFicheConditionnement::TitreOnglet() { return FC.Existant ? FC.Code : Traduire("Nouveau colis"); }

// ----- Workshops ------------------------------------------------------------------------------

TxVueAteliers::TxVueAteliers(QWidget* parent) : TxVueFichier(parent)
{
    SetTitre(Traduire("Ateliers"));
    Construire();
}

QString TxVueAteliers::SqlListe()
{
    return QStringLiteral("SELECT T.ID_ATELIER, T.CODE, T.LIBELLE, T.ACTIF,  (SELECT COUNT(*) FROM ARTICLES_RIVURA G    "
                          "WHERE G.ID_ATELIER = T.ID_ATELIER) AS NB_FICHES  FROM ATELIERS T");
}

void TxVueAteliers::DefinirColonnes()
{
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("CODE"), Traduire("Code"), tcTexte, 120, true, true);
    AjouterColonne(QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 300, true, true);
    AjouterColonne(QStringLiteral("NB_FICHES"), Traduire("Fiches"), tcEntier, 130, true);
    AjouterColonne(QStringLiteral("ACTIF"), Traduire("Actif"), tcBooleen, 80, true);
}

void TxVueAteliers::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    Source()->DefinirTri({{QStringLiteral("CODE"), stCroissant}});
    auto r = std::make_unique<TxRegleCouleur>();
    r->Colonne = QStringLiteral("ACTIF");
    r->Operateur = orEgal;
    r->Valeur = QStringLiteral("Non");
    r->Texte = int32_t(Couleurs().TexteFaible);
    r->Cible = crLigne;
    Disposition()->Regles().push_back(std::move(r));
}

QString TxVueAteliers::NomSingulier() { return Traduire("atelier"); }
QString TxVueAteliers::NomPluriel() { return Traduire("ateliers"); }

bool TxVueAteliers::SupprimerCle(const QString& cle)
{
    try {
        TxAteliers::Supprimer(cle.toInt());
    } catch (const std::exception& e) {
        Alerter(TxConnexion::TraduireErreurOuMessage(e));
        return false;
    }
    return true;
}

TxVueFicheAtelier::TxVueFicheAtelier(QWidget* parent) : TxVueFiche(parent)
{
    SetTitre(Traduire("Fiche atelier"));
    FPageGeneral = new QScrollArea;
    FPageGeneral->setFrameShape(QFrame::NoFrame);
    FPageGeneral->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* contenu = new QWidget;
    contenu->setAutoFillBackground(true);
    QPalette pal = contenu->palette();
    pal.setColor(QPalette::Window, VersQColor(Couleurs().Fond));
    contenu->setPalette(pal);
    FPageGeneral->setWidget(contenu);
    FPageGeneral->setWidgetResizable(true);

    FChCode = xPlacer(new TZov_Champ, contenu, 20, 16, 200, 72);
    FChCode->setObjectName(QStringLiteral("Code"));
    FChCode->SetTitre(Traduire("Code"));
    FChCode->SetObligatoire(true);
    FChCode->SetLongueurMax(20);
    FChCode->SetMajuscules(true);
    FChLibelle = xPlacer(new TZov_Champ, contenu, 240, 16, 300, 72);
    FChLibelle->setObjectName(QStringLiteral("Libelle"));
    FChLibelle->SetTitre(Traduire("Libellé"));
    FChLibelle->SetObligatoire(true);
    FChLibelle->SetLongueurMax(60);
    // One row for the three: the form opens small, next to the article's.
    FCbActif = xPlacer(new TZov_Case, contenu, 560, 40, 140, 24);
    FCbActif->setObjectName(QStringLiteral("Actif"));
    FCbActif->SetLibelle(Traduire("Atelier actif"));
    FEtiUsage = xPlacer(new TZov_Etiquette, contenu, 20, 92, 680, 40);
    FEtiUsage->setObjectName(QStringLiteral("Usage"));
    FEtiUsage->SetRole(TxRoleTexte::rtFaible);
    FEtiUsage->SetMultiligne(true);
    contenu->setMinimumSize(Echelle(700), Echelle(134));

    Sections()->Ajouter(QStringLiteral("GENERAL"), Traduire("Général"), FPageGeneral, 0xE90F);
    DefinirTailleNaturelle(720, 250);
    SurveillerControles(this);
}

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

void TxVueFicheAtelier::Charger(const QString& cle)
{
    const int32_t id = cle.toInt();
    FAtelier = id <= 0 ? TxAteliers::Nouveau() : TxAteliers::Lire(id);
    FChCode->SetTexte(FAtelier.Code);
    FChLibelle->SetTexte(FAtelier.Libelle);
    FCbActif->SetCoche(FAtelier.Actif);
    MajUsage();
}

bool TxVueFicheAtelier::Valider()
{
    if (TxAteliers::CodePris(Rogner(FChCode->Texte()).toUpper(), FAtelier.Id)) {
        FChCode->Refuser(Traduire("Ce code d'atelier existe déjà"));
        FChCode->Focaliser();
        return false;
    }
    return true;
}

QString TxVueFicheAtelier::Ecrire()
{
    TxAtelier a = FAtelier;
    a.Code = Rogner(FChCode->Texte());
    a.Libelle = Rogner(FChLibelle->Texte());
    a.Actif = FCbActif->Coche();
    int32_t id = 0;
    try {
        id = TxAteliers::Enregistrer(a);
        FAtelier = TxAteliers::Lire(id);
    } catch (const std::exception& e) {
        Alerter(TxConnexion::TraduireErreurOuMessage(e));
        return {};
    }
    FChCode->SetTexte(FAtelier.Code);
    MajUsage();
    return QString::number(id);
}

bool TxVueFicheAtelier::SupprimerFiche()
{
    try {
        TxAteliers::Supprimer(FAtelier.Id);
    } catch (const std::exception& e) {
        Alerter(TxConnexion::TraduireErreurOuMessage(e));
        return false;
    }
    return true;
}

QString TxVueFicheAtelier::TitreFiche()
{
    return FAtelier.EstNouveau() ? Traduire("Nouvel atelier") : FAtelier.Code + QStringLiteral("  -  ") + FAtelier.Libelle;
}

QString TxVueFicheAtelier::SousTitreFiche()
{
    if (FAtelier.EstNouveau())
        return Traduire("Atelier du garage");
    return FAtelier.Actif ? QString() : Traduire("Désactivé");
}

QString TxVueFicheAtelier::Designation() { return Traduire("L'atelier"); }

QString TxVueFicheAtelier::TitreOnglet() { return FAtelier.EstNouveau() ? Traduire("Nouvel atelier") : FAtelier.Code; }

} // namespace zov
