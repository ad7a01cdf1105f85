#include "screens/20-catalogue/FicheArticle.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "data/reference/FormatMonnaie.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/TablesReference.h"
#include "data/vehicles/Ateliers.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/TexteRiche.h"
#include "ui/foundation/Theme.h"

#include <QLocale>
#include <QRegularExpression>
#include <QScrollArea>

namespace zov {

// ----- Opening key -------------------------------------------------------------------------

TxCleFicheArticle LireCleFicheArticle(const QString& cle)
{
    TxCleFicheArticle r;
    const QString t = cle.trimmed();
    bool ok = false;
    const int32_t id = t.toInt(&ok);
    if (ok) {
        r.Id = std::max<int32_t>(0, id);
        return r;
    }
    const int deuxPoints = t.indexOf(u':');
    const QString mot = deuxPoints < 0 ? t : t.left(deuxPoints);
    const QString reste = deuxPoints < 0 ? QString() : t.mid(deuxPoints + 1);
    if (mot.compare(QLatin1String("COPIER"), Qt::CaseInsensitive) == 0) {
        const int32_t source = reste.trimmed().toInt(&ok);
        if (ok && source > 0) {
            r.Id = source;
            r.Copie = true;
        }
        return r;
    }
    if (mot.compare(QLatin1String("NOUVEAU"), Qt::CaseInsensitive) != 0)
        return r;
    for (const QString& paire : reste.split(u'|', Qt::SkipEmptyParts)) {
        const int egal = paire.indexOf(u'=');
        if (egal <= 0)
            continue;
        const QString nom = paire.left(egal).trimmed().toUpper();
        const QString valeur = paire.mid(egal + 1).trimmed();
        if (nom == QLatin1String("NATURE")) {
            const QString n = valeur.toUpper();
            r.Nature = NaturesRivura().contains(n) ? n : QString();
        } else if (nom == QLatin1String("CODE")) {
            r.Code = valeur.toUpper();
        } else if (nom == QLatin1String("LIB")) {
            r.Libelle = valeur;
        } else if (nom == QLatin1String("UNITE")) {
            r.Unite = valeur.toUpper();
        } else if (nom == QLatin1String("TVA")) {
            r.CodeTva = valeur.toUpper();
        } else if (nom == QLatin1String("PU")) {
            // The editor writes the price with a dot; anything else is not its.
            static const QRegularExpression prix(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
            const double v = valeur.toDouble(&ok);
            if (prix.match(valeur).hasMatch() && ok && v > 0 && v <= TZov_Nombre::ValeurMax) {
                r.AvecPrix = true;
                r.PrixHt = v;
            }
        }
    }
    return r;
}

TxDispositionArticle DispositionDuType(const QString& typeArticle)
{
    TxDispositionArticle d;
    d.Composantes = TypeACompositions(typeArticle);
    d.PageGenerale = !TypeTexte(typeArticle) && typeArticle.compare(QLatin1String("COMPOSE"), Qt::CaseInsensitive) != 0;
    d.CodeBarre = !TypeTexte(typeArticle);
    d.Famille = !TypeTexte(typeArticle);
    d.Dimensions = TypeDimensionne(typeArticle);
    d.Epaisseur = typeArticle.compare(QLatin1String("VOLUME"), Qt::CaseInsensitive) == 0;
    d.Stock = TypeStockable(typeArticle);
    return d;
}

QVector<TxControleArticle> OrdreControlesArticle()
{
    return {TxControleArticle::caCode, TxControleArticle::caCodeFige, TxControleArticle::caLibelle,
            TxControleArticle::caPoids, TxControleArticle::caTechnique, TxControleArticle::caTarifs,
            TxControleArticle::caComposantes,
            TxControleArticle::caReactivation};
}

QString TexteTaux(double taux)
{
    QString t = QLocale().toString(taux, 'f', 2);
    const QChar virgule = QLocale().decimalPoint().at(0);
    if (t.contains(virgule)) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(virgule))
            t.chop(1);
    }
    return t + QStringLiteral(" %");
}

// ----- Construction ------------------------------------------------------------------------

QScrollArea* NouvellePageFiche(QWidget*& contenu)
{
    auto* page = new QScrollArea;
    page->setFrameShape(QFrame::NoFrame);
    page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    contenu = new QWidget;
    contenu->setAutoFillBackground(true);
    QPalette pal = contenu->palette();
    pal.setColor(QPalette::Window, VersQColor(Couleurs().Fond));
    contenu->setPalette(pal);
    page->setWidget(contenu);
    page->setWidgetResizable(true);
    return page;
}

namespace {

constexpr int XLibelle[] = {20, 276, 540};
constexpr int LLibelle[] = {96, 106, 106};
constexpr int XChamp[] = {122, 388, 652};
constexpr int LChamp[] = {130, 128, 126};

void Rubrique(QWidget* page, int colonne, int y, const QString& titre, QVector<QWidget*>* bloc = nullptr)
{
    auto* e = xPlacer(new TZov_Etiquette, page, XLibelle[colonne], y, 236, 18);
    e->SetRole(TxRoleTexte::rtSurtitre);
    e->SetTexte(titre);
    auto* f = xPlacer(new TZov_Filet, page, XLibelle[colonne], y + 18, 236, 7);
    if (bloc)
        *bloc << e << f;
}

} // namespace

std::function<void(const TxArticle&)> TxVueFicheArticle::xEtapeEnregistrement;

TxVueFicheArticle::TxVueFicheArticle(QWidget* parent) : TxVueFiche(parent)
{
    SetTitre(Traduire("Fiche article"));
    FDecimalesPrix = TxPreferences::DecimalesPrix();
    FPrixVisibles = Session().VoitPrixAchat();
    ConstruireEntete();
    ConstruireGeneral();
    ConstruireTechnique();
    ConstruirePageGammes();
    ConstruirePageTarifs();
    ConstruireComptes();
    ConstruireComposantes();
    ConstruireFournisseurs();
    ConstruireStock();
    DefinirTailleNaturelle(840, 748);
    SurveillerControles(this);
}

void TxVueFicheArticle::ConstruireEntete()
{
    QWidget* e = Entete();
    QPalette pal = e->palette();
    pal.setColor(QPalette::Window, VersQColor(Couleurs().Surface));
    e->setPalette(pal);
    DefinirHauteurEntete(zov::Echelle(164, PixelsParPouce(this)));
    FChCode = xPlacer(new TZov_Champ, e, 20, 12, 180, 72);
    FChCode->setObjectName(QStringLiteral("Code"));
    FChCode->SetTitre(Traduire("Code"));
    FChCode->SetObligatoire(true);
    FChCode->SetLongueurMax(40); // the width of ARTICLES.CODE
    FChCode->SetMajuscules(true);
    FChCodeBarre = xPlacer(new TZov_Champ, e, 220, 12, 180, 72);
    FChCodeBarre->setObjectName(QStringLiteral("CodeBarre"));
    FChCodeBarre->SetTitre(Traduire("Code-barres"));
    FChCodeBarre->SetMessage(Traduire("Celui de l'unité de vente"));
    FChCodeBarre->SetLongueurMax(30);
    FLsType = xPlacer(new TZov_ListeDeroulante, e, 420, 12, 180, 72);
    FLsType->setObjectName(QStringLiteral("Type"));
    FLsType->SetTitre(Traduire("Type"));
    FLsType->SetObligatoire(true);
    FLsType->SetMessage(Traduire("Figé après la création"));
    FLsType->SetAvecCode(false);
    FLsType->setVisible(false); // the garage nature stands in its place
    FLsNatureRivura = xPlacer(new TZov_ListeDeroulante, e, 420, 12, 180, 72);
    FLsNatureRivura->setObjectName(QStringLiteral("NatureRivura"));
    FLsNatureRivura->SetTitre(Traduire("Nature"));
    // Left empty, the save takes the type's default nature.
    FLsNatureRivura->SetAvecCode(false);
    FLsNatureRivura->OnChange = [this](QObject* s) { NatureRivuraChange(s); };
    FCbOptionNature = xPlacer(new TZov_Case, e, 420, 68, 180, 18);
    FCbOptionNature->setObjectName(QStringLiteral("OptionNature"));
    FCbOptionNature->setVisible(false);
    FCbOptionNature->OnChange = [this](QObject* s) { NatureRivuraChange(s); };
    FLsNature = xPlacer(new TZov_ListeDeroulante, e, 620, 12, 180, 72);
    FLsNature->setObjectName(QStringLiteral("NatureFiscale"));
    FLsNature->SetTitre(Traduire("Nature fiscale"));
    FLsNature->SetAvecCode(false);
    FLsNature->Ajouter(QStringLiteral("BIEN"), Traduire("Bien"));
    FLsNature->Ajouter(QStringLiteral("SERVICE"), Traduire("Service"));
    FChLibelle = xPlacer(new TZov_Champ, e, 20, 84, 420, 72);
    FChLibelle->setObjectName(QStringLiteral("Libelle"));
    FChLibelle->SetTitre(Traduire("Libellé"));
    FChLibelle->SetObligatoire(true);
    FChLibelle->SetLongueurMax(120);
    FLsFamille = xPlacer(new TZov_ListeDeroulante, e, 460, 84, 160, 72);
    FLsFamille->setObjectName(QStringLiteral("Famille"));
    FLsFamille->SetTitre(Traduire("Famille"));
    FLsFamille->OnChange = [this](QObject*) { FamilleChange(); };
    FLsFamille->SetOnGerer([this](QObject*) {
        OuvrirFiche(QStringLiteral("CATALOGUE.FAMILLES.FICHE"), QStringLiteral("CATALOGUE.FAMILLES"), FLsFamille->Valeur());
    });
    FLsEtat = xPlacer(new TZov_ListeDeroulante, e, 640, 84, 160, 72);
    FLsEtat->setObjectName(QStringLiteral("Etat"));
    FLsEtat->SetTitre(Traduire("État"));
    FLsEtat->SetAvecVide(true);
    FLsEtat->SetAvecCode(false);
    FLsEtat->OnChange = [this](QObject*) { EtatChange(); };
    FCbActif = new TZov_Case;
    FCbActif->setObjectName(QStringLiteral("Actif"));
    FCbActif->SetLibelle(Traduire("Actif"));
    FCbActif->SetCocheADroite(true);
    FCbActif->resize(Echelle(80), Echelle(22));
    PoserDansBandeau(FCbActif);
}

TZov_Nombre* TxVueFicheArticle::Nombre(QWidget* page, int colonne, int y, const QString& libelle, int decimales,
                                       int largeur)
{
    auto* e = xPlacer(new TZov_Etiquette, page, XLibelle[colonne], y, LLibelle[colonne], 24);
    e->SetTexte(libelle);
    e->SetAlignement(Qt::AlignRight | Qt::AlignVCenter);
    auto* n = xPlacer(new TZov_Nombre, page, XChamp[colonne], y, largeur > 0 ? largeur : LChamp[colonne], 24);
    n->SetCompact(true);
    n->SetDecimales(decimales);
    n->setProperty("etiquette", QVariant::fromValue<QObject*>(e));
    n->OnChange = [this](QObject* s) { PrixChange(s); };
    return n;
}

TZov_ListeDeroulante* TxVueFicheArticle::Liste(QWidget* page, int colonne, int y, const QString& libelle)
{
    auto* e = xPlacer(new TZov_Etiquette, page, XLibelle[colonne], y, LLibelle[colonne], 24);
    e->SetTexte(libelle);
    e->SetAlignement(Qt::AlignRight | Qt::AlignVCenter);
    auto* l = xPlacer(new TZov_ListeDeroulante, page, XChamp[colonne], y, LChamp[colonne], 24);
    l->SetCompact(true);
    l->SetAvecCode(false);
    l->setProperty("etiquette", QVariant::fromValue<QObject*>(e));
    return l;
}

namespace {

QWidget* EtiquetteDe(QWidget* champ) { return qobject_cast<QWidget*>(champ->property("etiquette").value<QObject*>()); }

} // namespace

void TxVueFicheArticle::ConstruireGeneral()
{
    QWidget* p = nullptr;
    FPageGeneral = NouvellePageFiche(p);
    FPageGeneral->setObjectName(QStringLiteral("PageGenerale"));
    const int dp = FDecimalesPrix;

    Rubrique(p, 0, 14, Traduire("Coût de revient"), &FCoutsEtMarges);
    FNbDerPa = Nombre(p, 0, 42, Traduire("Der. px achat"), dp);
    FNbDerPa->setObjectName(QStringLiteral("DernierPrixAchat"));
    FNbPamp = Nombre(p, 0, 70, Traduire("PAMP"), dp);
    FNbPamp->setObjectName(QStringLiteral("Pamp"));
    // The pairs of a row span up to the next column, so that neither is clipped.
    FNbFraisPct = Nombre(p, 0, 98, Traduire("Frais"), 2, 66);
    FNbFraisPct->setObjectName(QStringLiteral("FraisPourcent"));
    FNbFraisPct->SetUnite(QStringLiteral("%"));
    FNbFrais = xPlacer(new TZov_Nombre, p, 192, 98, 78, 24);
    FNbFrais->setObjectName(QStringLiteral("Frais"));
    FNbFrais->SetCompact(true);
    FNbFrais->SetDecimales(2);
    FNbFrais->OnChange = [this](QObject* s) { PrixChange(s); };
    FNbRevient = Nombre(p, 0, 126, Traduire("Prix de revient"), dp);
    FNbRevient->setObjectName(QStringLiteral("PrixRevient"));
    FNbRevient->SetLectureSeule(true);
    FNbRevientRef = Nombre(p, 0, 154, Traduire("Px revient réf."), dp, 96);
    FNbRevientRef->setObjectName(QStringLiteral("PrixRevientRef"));
    FBtRecalculRef = AjouterBouton(p, QString(), 222, 154, 30, TxGenreBouton::gbSecondaire);
    FBtRecalculRef->setObjectName(QStringLiteral("RecalculRef"));
    FBtRecalculRef->setGeometry(Echelle(222), Echelle(154), Echelle(30), Echelle(24));
    FBtRecalculRef->SetGlyphe(0xE72C);
    FBtRecalculRef->setToolTip(Traduire("Reprendre le prix de revient comme prix de revient de référence"));
    FBtRecalculRef->OnClick = [this](QObject*) { RecalculerReference(); };
    FEtiCoutApproche = xPlacer(new TZov_Etiquette, p, 20, 182, 232, 30);
    FEtiCoutApproche->setObjectName(QStringLiteral("CoutApproche"));
    FEtiCoutApproche->SetRole(TxRoleTexte::rtFaible);
    FEtiCoutApproche->SetMultiligne(true);
    FEtiCoutApproche->setVisible(false);
    for (TZov_Nombre* n : {FNbDerPa, FNbPamp, FNbFraisPct, FNbRevient, FNbRevientRef})
        FCoutsEtMarges << n << EtiquetteDe(n);
    FCoutsEtMarges << FNbFrais << FBtRecalculRef;

    Rubrique(p, 1, 14, Traduire("Valorisation et stock"));
    FCbGestionStock = xPlacer(new TZov_Case, p, 388, 44, 152, 22);
    FCbGestionStock->setObjectName(QStringLiteral("GestionStock"));
    FCbGestionStock->SetLibelle(Traduire("Gestion du stock"));
    FLsValorisation = Liste(p, 1, 78, Traduire("Valorisation"));
    FLsValorisation->setObjectName(QStringLiteral("Valorisation"));
    FLsValorisation->SetSaisieParCode(true);
    FLsValorisation->OnChange = [this](QObject*) {
        if (EnChargement() || FRecalculEnCours)
            return;
        MajCoutApproche();
        Recalculer(mpPrixAchat);
    };
    FNbStockMin = Nombre(p, 1, 106, Traduire("Stock minimum"), 4);
    FNbStockMax = Nombre(p, 1, 134, Traduire("Stock maximum"), 4);
    FNbPeremption = Nombre(p, 1, 162, Traduire("Jours péremption"), 0);

    Rubrique(p, 2, 14, Traduire("Dimensions et poids"), &FBlocDimensions);
    FNbLongueur = Nombre(p, 2, 42, Traduire("Longueur"), 4);
    FNbLongueur->setObjectName(QStringLiteral("Longueur"));
    FNbLargeur = Nombre(p, 2, 70, Traduire("Largeur"), 4);
    FNbEpaisseur = Nombre(p, 2, 98, Traduire("Épaisseur"), 4);
    FNbEpaisseur->setObjectName(QStringLiteral("Epaisseur"));
    FNbPoidsBrut = Nombre(p, 2, 126, Traduire("Poids brut"), 4);
    FNbTare = Nombre(p, 2, 154, Traduire("Tare"), 4);
    FNbPoidsNet = Nombre(p, 2, 182, Traduire("Poids net"), 4);
    FNbPoidsNet->setObjectName(QStringLiteral("PoidsNet"));
    FNbNbParColis = Nombre(p, 2, 210, Traduire("Nb par colis"), 4);

    Rubrique(p, 0, 238, Traduire("Prix de vente"));
    FNbCoefficient = Nombre(p, 0, 266, Traduire("Coefficient"), 5);
    FNbCoefficient->setObjectName(QStringLiteral("Coefficient"));
    FNbPrixHt = Nombre(p, 0, 294, Traduire("Px base HT"), dp);
    FNbPrixHt->setObjectName(QStringLiteral("PrixHt"));
    FLsTva = Liste(p, 0, 322, Traduire("Code TVA"));
    FLsTva->setObjectName(QStringLiteral("Tva"));
    // The box shows the rate, the list the labels.
    FLsTva->SetSaisieParCode(true);
    FLsTva->OnChange = [this](QObject* s) { PrixChange(s); };
    FNbPrixTtc = Nombre(p, 0, 350, Traduire("Px base TTC"), dp);
    FNbPrixTtc->setObjectName(QStringLiteral("PrixTtc"));
    FLsTtcParTaux = Liste(p, 0, 378, Traduire("TTC par taux"));
    FLsTtcParTaux->setObjectName(QStringLiteral("TtcParTaux"));
    FLsTtcParTaux->SetSaisieParCode(true);
    FLsTtcParTaux->OnChange = [this](QObject*) { TtcParTauxChange(); };
    FNbMarge = Nombre(p, 0, 406, Traduire("Marge"), 2, 70);
    FNbMarge->setObjectName(QStringLiteral("MargeMontant"));
    FNbMargePct = xPlacer(new TZov_Nombre, p, 196, 406, 74, 24);
    FNbMargePct->setObjectName(QStringLiteral("MargePourcent"));
    FNbMargePct->SetCompact(true);
    FNbMargePct->SetDecimales(2);
    FNbMargePct->SetUnite(QStringLiteral("%"));
    FNbMargePct->OnChange = [this](QObject* s) { PrixChange(s); };
    FCoutsEtMarges << FNbMarge << EtiquetteDe(FNbMarge) << FNbMargePct;
    for (TZov_Nombre* n : {FNbDerPa, FNbPamp, FNbFrais, FNbRevient, FNbRevientRef, FNbPrixHt, FNbPrixTtc, FNbMarge})
        n->SetEstMontant(true);

    Rubrique(p, 1, 238, Traduire("Unités et équivalences"));
    FLsUniteStock = Liste(p, 1, 266, Traduire("Unité stock."));
    FLsUniteStock->setObjectName(QStringLiteral("UniteStock"));
    FLsUniteVente = Liste(p, 1, 294, Traduire("Unité vente"));
    FLsUniteVente->setObjectName(QStringLiteral("UniteVente"));
    for (TZov_ListeDeroulante* l : {FLsUniteStock, FLsUniteVente})
        l->SetOnGerer([l](QObject*) {
            OuvrirFiche(QStringLiteral("PARAM.UNITES.FICHE"), QStringLiteral("PARAM.UNITES"), l->Valeur());
        });
    FNbEquivStock = Nombre(p, 1, 322, Traduire("Équiv. stockage"), 5);

    Rubrique(p, 2, 238, Traduire("Facturation"), &FBlocFacturation);
    FNbQteMini = Nombre(p, 2, 266, Traduire("Qté mini à fact."), 4);
    FNbQteMini->setObjectName(QStringLiteral("QteMini"));
    FNbCoeffFact = Nombre(p, 2, 294, Traduire("Coeff. fact."), 5);
    FLsAtelier = Liste(p, 2, 322, Traduire("Atelier"));
    FLsAtelier->setObjectName(QStringLiteral("Atelier"));
    FLsAtelier->SetAvecVide(true);
    FLsAtelier->SetOnGerer([this](QObject*) {
        OuvrirFiche(QStringLiteral("CATALOGUE.ATELIERS.FICHE"), QStringLiteral("CATALOGUE.ATELIERS"),
                    QString::number(std::max(0, FLsAtelier->DonneeCourante())));
    });
    FCbPrestationHoraire = xPlacer(new TZov_Case, p, 540, 352, 238, 22);
    FCbPrestationHoraire->setObjectName(QStringLiteral("PrestationHoraire"));
    FCbPrestationHoraire->SetLibelle(Traduire("Prestation horaire"));
    FCbPrestationHoraire->SetCocheADroite(true);
    FCbMoPeinture = xPlacer(new TZov_Case, p, 540, 380, 238, 22);
    FCbMoPeinture->setObjectName(QStringLiteral("MoPeinture"));
    FCbMoPeinture->SetLibelle(Traduire("Main-d'œuvre de peinture"));
    FCbMoPeinture->SetCocheADroite(true);
    FCbMoPeinture->setVisible(false);
    FLsFacturationPoids = Liste(p, 2, 378, Traduire("Au poids"));
    FLsFacturationPoids->setObjectName(QStringLiteral("FacturationPoids"));
    FNbCoutHoraire = Nombre(p, 2, 406, Traduire("Coût horaire"), dp);
    FNbCoutHoraire->setObjectName(QStringLiteral("CoutHoraire"));
    FNbCoutHoraire->SetEstMontant(true);
    FNbCoutHoraire->SetMinimum(0);
    FNbCoutHoraire->OnChange = [this](QObject*) { CoutHoraireChange(); };
    FCoutHoraire << FNbCoutHoraire << EtiquetteDe(FNbCoutHoraire);
    for (QWidget* w : FCoutHoraire)
        w->setVisible(false);
    FCbFabricationPrealable = xPlacer(new TZov_Case, p, 540, 408, 238, 22);
    FCbFabricationPrealable->setObjectName(QStringLiteral("FabricationPrealable"));
    FCbFabricationPrealable->SetLibelle(Traduire("Fabrication préalable"));
    FCbFabricationPrealable->SetCocheADroite(true);

    for (TZov_Nombre* n : {FNbLongueur, FNbLargeur, FNbEpaisseur, FNbPoidsBrut, FNbTare, FNbPoidsNet, FNbNbParColis})
        FBlocDimensions << n << EtiquetteDe(n);
    for (QWidget* w : std::initializer_list<QWidget*>{FNbQteMini, FNbCoeffFact, FLsAtelier, FLsFacturationPoids, FNbCoutHoraire}) {
        FBlocFacturation << w;
        if (QWidget* e = EtiquetteDe(w))
            FBlocFacturation << e;
    }
    FBlocFacturation << FCbPrestationHoraire << FCbMoPeinture << FCbFabricationPrealable;
    p->setMinimumSize(Echelle(800), Echelle(444));
    Sections()->Ajouter(QStringLiteral("GENERAL"), Traduire("Général"), FPageGeneral, 0xE7B8);

    // What documents print for the article, formatting included.
    QWidget* d = nullptr;
    QScrollArea* page = NouvellePageFiche(d);
    FTxtDesignation = xPlacer(new TZov_TexteRiche, d, 20, 16, 780, 380);
    FTxtDesignation->setObjectName(QStringLiteral("Designation"));
    FTxtDesignation->SetTitre(Traduire("Désignation sur les documents"));
    FTxtDesignation->SetMessage(Traduire("Vide : le libellé. Ce qui est écrit ici arrive tel quel sur la ligne du devis, "
                                         "mise en forme comprise."));
    d->setMinimumSize(Echelle(800), Echelle(420));
    Sections()->Ajouter(QStringLiteral("DESCRIPTIF"), Traduire("Désignation"), page, 0xE7B8);
    if (!FPrixVisibles)
        for (QWidget* w : FCoutsEtMarges)
            w->setVisible(false);
}

void TxVueFicheArticle::RemplirListes()
{
    FTaux.clear();
    auto q = Connexion().Requete(
        QStringLiteral("SELECT CODE, LIBELLE, TAUX FROM TVA WHERE ACTIF IS TRUE ORDER BY TAUX, CODE"));
    for (bool l = q->Ouvrir(); l; l = q->Suivant())
        FTaux.push_back({Rogner(q->Champ(0).Texte()), Rogner(q->Champ(1).Texte()), q->Champ(2).Double()});
    FLsCompoTva->Vider();
    TxListeChoix taux;
    for (const TxTauxConnu& t : FTaux) {
        taux.push_back({t.Code, t.Libelle, 0, TexteTaux(t.Taux)});
        FLsCompoTva->Ajouter(t.Code, TexteTaux(t.Taux));
    }
    FLsTva->Vider();
    FLsTva->Definir(taux);
    FLsType->Definir(TxReferences::TypesArticle());
    FLsNatureRivura->Vider();
    for (const QString& n : NaturesRivura())
        FLsNatureRivura->Ajouter(n, LibelleNature(n));
    FLsFamille->Definir(TxReferences::FamillesArticle());
    FLsFamille->SetAvecVide(true);
    const TxListeChoix unites = TxReferences::UnitesMesure();
    FLsUniteStock->Definir(unites);
    FLsUniteVente->Definir(unites);
    FLsEtat->Definir(TxReferences::Etats(QStringLiteral("ARTICLE")));
    FLsFacturationPoids->Vider();
    FLsFacturationPoids->Ajouter(QStringLiteral("POIDS_NET"), Traduire("Au poids net"));
    FLsFacturationPoids->Ajouter(QStringLiteral("POIDS_NET_QTE"), Traduire("Poids net × quantité"));
}

// An article keeps a valuation by receipts only when it already has one.
void TxVueFicheArticle::RemplirValorisations(const QString& actuelle)
{
    FLsValorisation->Vider();
    FLsValorisation->Ajouter(QStringLiteral("DERPA"), Traduire("Dernier prix d'achat"));
    FLsValorisation->Ajouter(QStringLiteral("PAMP"), Traduire("Prix moyen pondéré"));
    const QString v = actuelle.toUpper();
    if (v == QLatin1String("LIFO"))
        FLsValorisation->Ajouter(v, Traduire("Dernier entré, premier sorti"));
    else if (v == QLatin1String("FIFO"))
        FLsValorisation->Ajouter(v, Traduire("Premier entré, premier sorti"));
    else if (v == QLatin1String("LOT"))
        FLsValorisation->Ajouter(v, Traduire("Par lot"));
    FLsValorisation->SetValeur(v.isEmpty() || FLsValorisation->IndexDuCode(v) < 0 ? QStringLiteral("DERPA") : v);
}

void TxVueFicheArticle::RemplirAteliers(int32_t idChoisi)
{
    FLsAtelier->Vider();
    for (const TxAtelier& a : TxAteliers::Lister(true))
        FLsAtelier->Ajouter(a.Code, a.Libelle, a.Id);
    if (idChoisi <= 0 || FLsAtelier->ChoisirDonnee(idChoisi))
        return;
    try {
        const TxAtelier a = TxAteliers::Lire(idChoisi);
        if (a.Id == idChoisi) {
            FLsAtelier->Ajouter(a.Code, a.Libelle, a.Id);
            FLsAtelier->ChoisirDonnee(idChoisi);
        }
    } catch (const EZov&) {
        // a deleted workshop: nothing chosen, nothing said
    }
}

void TxVueFicheArticle::DonneesChangeesAilleurs(const QString& cle)
{
    TxVueFiche::DonneesChangeesAilleurs(cle);
    if (cle.compare(QLatin1String("CATALOGUE.ATELIERS.FICHE"), Qt::CaseInsensitive) == 0)
        ExecuterEnChargement([&] { RemplirAteliers(FLsAtelier->DonneeCourante()); });
}

// ----- Price chain -------------------------------------------------------------------------

double TxVueFicheArticle::TauxTvaChoisi() const
{
    const QString code = FLsTva->Valeur();
    for (const TxTauxConnu& t : FTaux)
        if (t.Code.compare(code, Qt::CaseInsensitive) == 0)
            return t.Taux;
    return 0;
}

TxPrixArticle TxVueFicheArticle::LirePrix() const
{
    TxPrixArticle p;
    p.DernierPrixAchat = Monnaie::DepuisDouble(FNbDerPa->Valeur());
    p.Pamp = Monnaie::DepuisDouble(FNbPamp->Valeur());
    p.Valorisation = FLsValorisation->Valeur();
    p.Frais = Monnaie::DepuisDouble(FNbFrais->Valeur());
    p.FraisPourcent = FNbFraisPct->Valeur();
    p.Coefficient = FNbCoefficient->Valeur();
    p.PrixRevientRef = Monnaie::DepuisDouble(FNbRevientRef->Valeur());
    p.PrixHt = Monnaie::DepuisDouble(FNbPrixHt->Valeur());
    p.PrixTtc = Monnaie::DepuisDouble(FNbPrixTtc->Valeur());
    p.TauxTva = TauxTvaChoisi();
    p.PrixRevient = Monnaie::DepuisDouble(FNbRevient->Valeur());
    p.Marge = Monnaie::DepuisDouble(FNbMarge->Valeur());
    p.MargePourcent = FNbMargePct->Valeur();
    return p;
}

void TxVueFicheArticle::AfficherPrix(const TxPrixArticle& p)
{
    const bool avant = FRecalculEnCours;
    FRecalculEnCours = true;
    // Every field but the one being typed in, so that the caret stays.
    auto poser = [](TZov_Nombre* n, double v) {
        if (!n->EnFrappe())
            n->SetValeur(v);
    };
    poser(FNbDerPa, p.DernierPrixAchat.VersDouble());
    poser(FNbPamp, p.Pamp.VersDouble());
    poser(FNbFrais, p.Frais.VersDouble());
    poser(FNbFraisPct, p.FraisPourcent);
    poser(FNbRevient, p.PrixRevient.VersDouble());
    poser(FNbRevientRef, p.PrixRevientRef.VersDouble());
    poser(FNbCoefficient, p.Coefficient);
    poser(FNbPrixHt, p.PrixHt.VersDouble());
    poser(FNbPrixTtc, p.PrixTtc.VersDouble());
    poser(FNbMarge, p.Marge.VersDouble());
    poser(FNbMargePct, p.MargePourcent);
    FRecalculEnCours = avant;
}

void TxVueFicheArticle::Recalculer(uint8_t mode)
{
    try {
        AfficherPrix(RecalculerPrixArticle(LirePrix(), mode));
    } catch (const EZov& e) {
        Alerter(e.Message());
        return;
    }
    MajAutresTaux();
    if (!EnChargement())
        MarquerModifiee();
}

void TxVueFicheArticle::RecalculerReference()
{
    if (FRecalculEnCours || EnChargement())
        return;
    TxPrixArticle p = LirePrix();
    p.PrixRevientRef = p.CoutRevientCalcule();
    try {
        AfficherPrix(RecalculerPrixArticle(p, mpPrixRevientRef));
    } catch (const EZov& e) {
        Alerter(e.Message());
        return;
    }
    MarquerModifiee();
}

void TxVueFicheArticle::MajCoutApproche()
{
    const QString v = FLsValorisation->Valeur();
    const bool approche = ValorisationParEntrees(v);
    FEtiCoutApproche->setVisible(approche && FPrixVisibles);
    FEtiCoutApproche->SetTexte(
        approche ? Format(Traduire("Coût approché : en %s, le coût réel se prend sur les entrées de stock, à la vente."), {v})
                 : QString());
}

void TxVueFicheArticle::MajAutresTaux()
{
    const double ht = FNbPrixHt->Valeur();
    const QString choisi = FLsTva->Valeur();
    QStringList morceaux;
    const bool avant = FRecalculEnCours;
    FRecalculEnCours = true;
    TxListeChoix elements;
    for (const TxTauxConnu& t : FTaux) {
        const QString montant = FormaterMontantSymbole(Monnaie::DepuisDouble(ht * (1 + t.Taux / 100)));
        if (t.Code.compare(choisi, Qt::CaseInsensitive) != 0)
            morceaux << Format(QStringLiteral("%s %s : %s"), {TexteTaux(t.Taux), t.Libelle, montant});
        elements.push_back({t.Code, t.Libelle + QStringLiteral("  -  ") + montant, 0, TexteTaux(t.Taux)});
    }
    FLsTtcParTaux->Vider();
    FLsTtcParTaux->Definir(elements);
    FLsTtcParTaux->SetValeur(choisi);
    FRecalculEnCours = avant;
    FNbPrixTtc->SetMessage(morceaux.isEmpty() ? QString()
                                              : Traduire("Autres taux :") + QStringLiteral("   ")
                                                    + morceaux.join(QStringLiteral("   ·   ")));
}

void TxVueFicheArticle::TtcParTauxChange()
{
    if (EnChargement() || FRecalculEnCours)
        return;
    const QString code = FLsTtcParTaux->Valeur();
    if (code.isEmpty() || code.compare(FLsTva->Valeur(), Qt::CaseInsensitive) == 0)
        return;
    FLsTva->SetValeur(code);
    PrixChange(FLsTva);
}

void TxVueFicheArticle::EtatChange()
{
    if (EnChargement())
        return;
    FCbActif->SetCoche(TxEtats::RendActif(FLsEtat->Valeur()));
    MarquerModifiee();
}

// A labour article's hourly cost is its last purchase price and its average cost.
void TxVueFicheArticle::CoutHoraireChange()
{
    if (EnChargement() || FNatureEnCours)
        return;
    FNatureEnCours = true;
    const bool avant = FRecalculEnCours;
    FRecalculEnCours = true;
    FNbDerPa->SetValeur(FNbCoutHoraire->Valeur());
    FNbPamp->SetValeur(FNbCoutHoraire->Valeur());
    FRecalculEnCours = avant;
    PrixChange(FNbDerPa);
    FNatureEnCours = false;
    MarquerModifiee();
}

void TxVueFicheArticle::PrixChange(QObject* sender)
{
    if (EnChargement() || FRecalculEnCours)
        return;
    uint8_t mode = mpAucun;
    if (sender == FNbDerPa || sender == FNbPamp)
        mode = mpPrixAchat;
    else if (sender == FNbFrais)
        mode = mpFrais;
    else if (sender == FNbFraisPct)
        mode = mpFraisPourcent;
    else if (sender == FNbRevientRef)
        mode = mpPrixRevientRef;
    else if (sender == FNbCoefficient)
        mode = mpCoefficient;
    else if (sender == FNbPrixHt)
        mode = mpPrixHt;
    else if (sender == FNbPrixTtc)
        mode = mpPrixTtc;
    else if (sender == FNbMarge)
        mode = mpMarge;
    else if (sender == FNbMargePct)
        mode = mpMargePourcent;
    else if (sender != FLsTva)
        return; // not of the chain
    Recalculer(mode);
    if (sender == FNbDerPa && !FNatureEnCours) {
        FNatureEnCours = true;
        FNbCoutHoraire->SetValeur(FNbDerPa->Valeur());
        FNatureEnCours = false;
    }
}

// ----- Type and nature ---------------------------------------------------------------------

void TxVueFicheArticle::NatureRivuraChange(QObject* sender)
{
    if (EnChargement() || FNatureEnCours)
        return;
    const QString n = FLsNatureRivura->Valeur();
    if (!FArticle.Existant) {
        FNatureEnCours = true;
        if (sender == FLsNatureRivura)
            FCbOptionNature->SetCoche(false);
        FNatureEnCours = false;
        const QString type = n.isEmpty() ? QString() : TypeArticleDeNature(n, NatureMarchandise(n) && FCbOptionNature->Coche());
        if (!type.isEmpty() && type.compare(FArticle.TypeArticle, Qt::CaseInsensitive) != 0) {
            const QString ancien = FArticle.TypeArticle;
            if (FLsType->IndexDuCode(type) < 0) {
                // A type the dossier does not offer: the former nature stays.
                FNatureEnCours = true;
                FLsNatureRivura->SetValeur(FRivura.Nature);
                if (sender == FCbOptionNature)
                    FCbOptionNature->SetCoche(false);
                FNatureEnCours = false;
                return;
            }
            FLsType->SetValeur(type);
            FArticle.TypeArticle = type;
            const QString fiscale = FLsNature->Valeur();
            if (fiscale.isEmpty() || fiscale.compare(TxArticles::Comportement(ancien), Qt::CaseInsensitive) == 0)
                FLsNature->SetValeur(TxArticles::Comportement(type));
        }
        if (n == QLatin1String("MO")) {
            FCbPrestationHoraire->SetCoche(true);
            if (FLsUniteVente->IndexDuCode(QStringLiteral("H")) >= 0) {
                FLsUniteVente->SetValeur(QStringLiteral("H"));
                FLsUniteStock->SetValeur(QStringLiteral("H"));
            }
        } else if (n == QLatin1String("FLUIDE") && FLsUniteVente->IndexDuCode(QStringLiteral("L")) >= 0) {
            FLsUniteVente->SetValeur(QStringLiteral("L"));
            FLsUniteStock->SetValeur(QStringLiteral("L"));
        }
    }
    FRivura.Nature = n;
    AppliquerType();
    MarquerModifiee();
}

void TxVueFicheArticle::AppliquerType()
{
    const TxDispositionArticle d = DispositionDuType(FArticle.TypeArticle);
    Sections()->Montrer(QStringLiteral("GENERAL"), d.PageGenerale);
    Sections()->Montrer(QStringLiteral("COMPOSANTES"), d.Composantes);
    if (!d.PageGenerale && d.Composantes)
        Sections()->Activer(QStringLiteral("COMPOSANTES"));
    FChCodeBarre->setVisible(d.CodeBarre);
    FLsFamille->setVisible(d.Famille);
    FNbEpaisseur->setEnabled(d.Epaisseur);
    if (QWidget* e = EtiquetteDe(FNbEpaisseur))
        e->setEnabled(d.Epaisseur);
    FCbGestionStock->setEnabled(d.Stock);
    FLsUniteStock->setEnabled(d.Stock);
    const bool seuils = d.Stock && FArticle.GestionStock;
    for (TZov_Nombre* n : {FNbStockMin, FNbStockMax, FNbPeremption})
        n->setEnabled(seuils);
    const QString t = FArticle.TypeArticle;
    const bool tarifable = TypeTarifable(t);
    for (QWidget* w : std::initializer_list<QWidget*>{FNbDerPa, FNbPamp, FNbFrais, FNbFraisPct, FNbRevient, FNbRevientRef,
                                                      FNbCoefficient, FNbPrixHt, FNbPrixTtc, FNbMarge, FNbMargePct,
                                                      FBtRecalculRef, FLsTtcParTaux})
        w->setEnabled(tarifable);
    const bool serialise = t.compare(QLatin1String("SERIALISE"), Qt::CaseInsensitive) == 0;
    FNbEquivStock->setEnabled(!serialise);
    FNbCoeffFact->setEnabled(!serialise);
    const bool poids = TypeAuPoids(t);
    FLsFacturationPoids->setVisible(poids);
    EtiquetteDe(FLsFacturationPoids)->setVisible(poids);
    FCbFabricationPrealable->setVisible(t.compare(QLatin1String("NOMENCLATURE"), Qt::CaseInsensitive) == 0);
    FCbPrestationHoraire->setVisible(t.compare(QLatin1String("PRESTATION"), Qt::CaseInsensitive) == 0);
    const bool peremption = FNbPeremption->Valeur() != 0 || FLsValorisation->Valeur().compare(QLatin1String("LOT"), Qt::CaseInsensitive) == 0;
    FNbPeremption->setVisible(peremption);
    EtiquetteDe(FNbPeremption)->setVisible(peremption);
    Sections()->Montrer(QStringLiteral("COMPTES"), tarifable);
    Sections()->Montrer(QStringLiteral("GAMMES"), TypeGamme(t));
    Sections()->Montrer(QStringLiteral("TARIFS"), tarifable);
    Sections()->Montrer(QStringLiteral("FOURNISSEURS"), tarifable);
    Sections()->Montrer(QStringLiteral("CONDITIONNEMENTS"), d.Stock);
    Sections()->Montrer(QStringLiteral("DEPOTS"), d.Stock);
    if (!d.Stock)
        Sections()->Montrer(QStringLiteral("SUIVI"), false);
    MontrerZonesCompose(EstCompose());
    const QString comportement = TxArticles::Comportement(t);
    if (!FArticle.Existant && FLsNature->Valeur().isEmpty())
        FLsNature->SetValeur(comportement);
    FLsNature->SetLectureSeule(comportement.isEmpty());
    // Under a narrow field the hint is read on hovering.
    FLsNature->SetMessageDetail(comportement.isEmpty()
                              ? Traduire("Sans objet : celle des composantes, ou aucune")
                              : FLsNature->Valeur().compare(comportement, Qt::CaseInsensitive) != 0
                                    ? Format(Traduire("Un article de ce type est d'ordinaire un %s"),
                                             {comportement == QLatin1String("SERVICE") ? Traduire("service") : Traduire("bien")})
                                    : Traduire("Exigibilité de la TVA : à la livraison, ou à l'encaissement"));
    AppliquerNature();
    AppliquerRetraitsRivura();
}

void TxVueFicheArticle::AppliquerRetraitsRivura()
{
    if (FBlocDimensions.isEmpty() || FBlocFacturation.isEmpty())
        return;
    const QString t = FArticle.TypeArticle;
    bool montrer = TypeDimensionne(t) || TypeAuPoids(t) || TypeGamme(t);
    for (TZov_Nombre* n : {FNbLongueur, FNbLargeur, FNbEpaisseur, FNbPoidsBrut, FNbTare, FNbPoidsNet, FNbNbParColis})
        montrer = montrer || n->Valeur() != 0;
    for (QWidget* w : FBlocDimensions)
        w->setVisible(montrer);
    // The invoicing block first back in place, then moved: no shift adds up.
    const int decalage = montrer ? 0 : FNbQteMini->y() + FDecalageFacturation - FNbLongueur->y();
    if (decalage != FDecalageFacturation) {
        for (QWidget* w : FBlocFacturation)
            w->move(w->x(), w->y() + FDecalageFacturation - decalage);
        FDecalageFacturation = decalage;
    }
}

} // namespace zov
