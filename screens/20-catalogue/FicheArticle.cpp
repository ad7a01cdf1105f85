#include "screens/20-catalogue/FicheArticle.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "data/reference/ListesChoix.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"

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
            TxControleArticle::caPoids, TxControleArticle::caTechnique, TxControleArticle::caComposantes,
            TxControleArticle::caReactivation};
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
    ConstruireComptes();
    ConstruireComposantes();
    ConstruireFournisseurs();
    DefinirTailleNaturelle(840, 660);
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
    FLsNatureRivura->OnChange = [this](QObject*) { NatureRivuraChange(); };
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
    FLsFamille->SetOnGerer([](QObject*) {
        if (SurOuvrirFiche)
            SurOuvrirFiche(QStringLiteral("CATALOGUE.FAMILLES.FICHE"), QString(), QStringLiteral("CATALOGUE.ARTICLES"));
    });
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
    const int dp = FDecimalesPrix;

    Rubrique(p, 0, 14, Traduire("Coût de revient"), &FCoutsEtMarges);
    FNbDerPa = Nombre(p, 0, 42, Traduire("Der. px achat"), dp);
    FNbPamp = Nombre(p, 0, 70, Traduire("PAMP"), dp);
    // The pairs of a row span up to the next column, so that neither is clipped.
    FNbFraisPct = Nombre(p, 0, 98, Traduire("Frais"), 2, 66);
    FNbFraisPct->SetUnite(QStringLiteral("%"));
    FNbFrais = xPlacer(new TZov_Nombre, p, 192, 98, 78, 24);
    FNbFrais->SetCompact(true);
    FNbFrais->SetDecimales(2);
    FNbFrais->OnChange = [this](QObject* s) { PrixChange(s); };
    FNbRevient = Nombre(p, 0, 126, Traduire("Prix de revient"), dp);
    FNbRevient->SetLectureSeule(true);
    FNbRevientRef = Nombre(p, 0, 154, Traduire("Px revient réf."), dp);
    for (TZov_Nombre* n : {FNbDerPa, FNbPamp, FNbFraisPct, FNbRevient, FNbRevientRef})
        FCoutsEtMarges << n << EtiquetteDe(n);
    FCoutsEtMarges << FNbFrais;

    Rubrique(p, 1, 14, Traduire("Valorisation et stock"));
    FCbGestionStock = xPlacer(new TZov_Case, p, 388, 44, 152, 22);
    FCbGestionStock->setObjectName(QStringLiteral("GestionStock"));
    FCbGestionStock->SetLibelle(Traduire("Gestion du stock"));
    FLsValorisation = Liste(p, 1, 78, Traduire("Valorisation"));
    for (const char* v : {"DERPA", "PAMP", "LIFO", "FIFO", "LOT"})
        FLsValorisation->Ajouter(QString::fromLatin1(v), QString::fromLatin1(v));
    FLsValorisation->OnChange = [this](QObject*) {
        if (!EnChargement() && !FRecalculEnCours)
            Recalculer(mpPrixAchat);
    };
    FNbStockMin = Nombre(p, 1, 106, Traduire("Stock minimum"), 4);
    FNbStockMax = Nombre(p, 1, 134, Traduire("Stock maximum"), 4);

    Rubrique(p, 2, 14, Traduire("Dimensions et poids"), &FBlocDimensions);
    FNbLongueur = Nombre(p, 2, 42, Traduire("Longueur"), 4);
    FNbLargeur = Nombre(p, 2, 70, Traduire("Largeur"), 4);
    FNbEpaisseur = Nombre(p, 2, 98, Traduire("Épaisseur"), 4);
    FNbPoidsNet = Nombre(p, 2, 126, Traduire("Poids net"), 4);

    Rubrique(p, 0, 238, Traduire("Prix de vente"));
    FNbCoefficient = Nombre(p, 0, 266, Traduire("Coefficient"), 5);
    FNbPrixHt = Nombre(p, 0, 294, Traduire("Px base HT"), dp);
    FLsTva = Liste(p, 0, 322, Traduire("Code TVA"));
    FLsTva->OnChange = [this](QObject* s) { PrixChange(s); };
    FNbPrixTtc = Nombre(p, 0, 350, Traduire("Px base TTC"), dp);
    FNbMarge = Nombre(p, 0, 378, Traduire("Marge"), 2, 70);
    FNbMargePct = xPlacer(new TZov_Nombre, p, 196, 378, 74, 24);
    FNbMargePct->SetCompact(true);
    FNbMargePct->SetDecimales(2);
    FNbMargePct->SetUnite(QStringLiteral("%"));
    FNbMargePct->OnChange = [this](QObject* s) { PrixChange(s); };
    FCoutsEtMarges << FNbMarge << EtiquetteDe(FNbMarge) << FNbMargePct;
    for (TZov_Nombre* n : {FNbDerPa, FNbPamp, FNbFrais, FNbRevient, FNbRevientRef, FNbPrixHt, FNbPrixTtc, FNbMarge})
        n->SetEstMontant(true);

    Rubrique(p, 1, 238, Traduire("Unités et équivalences"));
    FLsUniteStock = Liste(p, 1, 266, Traduire("Unité stock."));
    FLsUniteVente = Liste(p, 1, 294, Traduire("Unité vente"));
    for (TZov_ListeDeroulante* l : {FLsUniteStock, FLsUniteVente})
        l->SetOnGerer([](QObject*) {
            if (SurOuvrirFiche)
                SurOuvrirFiche(QStringLiteral("PARAM.UNITES.FICHE"), QString(), QStringLiteral("PARAM.UNITES"));
        });
    FNbEquivStock = Nombre(p, 1, 322, Traduire("Équiv. stockage"), 5);

    Rubrique(p, 2, 238, Traduire("Facturation"));
    FNbQteMini = Nombre(p, 2, 266, Traduire("Qté mini à fact."), 4);
    FNbCoeffFact = Nombre(p, 2, 294, Traduire("Coeff. fact."), 5);
    FCbPrestationHoraire = xPlacer(new TZov_Case, p, 540, 324, 238, 22);
    FCbPrestationHoraire->setObjectName(QStringLiteral("PrestationHoraire"));
    FCbPrestationHoraire->SetLibelle(Traduire("Prestation horaire"));
    FCbPrestationHoraire->SetCocheADroite(true);

    for (TZov_Nombre* n : {FNbLongueur, FNbLargeur, FNbEpaisseur})
        FBlocDimensions << n << EtiquetteDe(n);
    p->setMinimumSize(Echelle(800), Echelle(440));
    Sections()->Ajouter(QStringLiteral("GENERAL"), Traduire("Général"), FPageGeneral, 0xE7B8);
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
        FTaux.push_back({Rogner(q->Champ(0).Texte()), q->Champ(1).Texte(), q->Champ(2).Double()});
    FLsTva->Vider();
    for (const TxTauxConnu& t : FTaux)
        FLsTva->Ajouter(t.Code, t.Libelle);
    FLsType->Definir(TxReferences::TypesArticle());
    FLsNatureRivura->Vider();
    for (const QString& n : NaturesRivura())
        FLsNatureRivura->Ajouter(n, LibelleNature(n));
    FLsFamille->Definir(TxReferences::FamillesArticle());
    FLsFamille->SetAvecVide(true);
    const TxListeChoix unites = TxReferences::UnitesMesure();
    FLsUniteStock->Definir(unites);
    FLsUniteVente->Definir(unites);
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
    if (!EnChargement())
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
}

// ----- Type and nature ---------------------------------------------------------------------

void TxVueFicheArticle::NatureRivuraChange()
{
    if (EnChargement())
        return;
    const QString n = FLsNatureRivura->Valeur();
    MarquerModifiee();
    AppliquerNature();
    if (n.isEmpty() || NatureConvient(n, FArticle.TypeArticle) || FArticle.Existant)
        return;
    FArticle.TypeArticle = TypeArticleDeNature(n, false);
    FLsType->ChoisirCode(FArticle.TypeArticle);
    AppliquerType();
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
    for (QWidget* w : FBlocDimensions)
        w->setEnabled(d.Dimensions);
    FNbEpaisseur->setEnabled(d.Epaisseur);
    if (QWidget* e = EtiquetteDe(FNbEpaisseur))
        e->setEnabled(d.Epaisseur);
    FCbGestionStock->setEnabled(d.Stock);
    FLsNature->SetValeur(TxArticles::Comportement(FArticle.TypeArticle));
    FLsNature->SetLectureSeule(true);
    AppliquerNature();
}

} // namespace zov
