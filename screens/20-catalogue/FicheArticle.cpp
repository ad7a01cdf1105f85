/*
 * Builds the article form and keeps its fields consistent while the user types. The opening key is
 * decoded into an id, a copy or a set of starting values, and the constructor then assembles the
 * header and the pages whose OnChange handlers lead back here. Price entries pass through
 * PrixChange to Recalculer, which reads the whole chain from the fields, has it recomputed and
 * writes it back. A change of nature may change the article type, and AppliquerType then decides
 * which pages and fields are shown or enabled. Handlers stay quiet during loading, and
 * FRecalculEnCours and FNatureEnCours keep values set by code from being taken for entries.
 */
#include "screens/20-catalogue/FicheArticle.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "data/reference/FormatMonnaie.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/TablesReference.h"
#include "data/vehicles/Ateliers.h"
#include "screens/20-catalogue/FicheArticleGenerale.h"
#include "screens/20-catalogue/FicheArticlePages.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/TexteRiche.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/ClesFiche.h"

#include <QRegularExpression>
#include <QScrollArea>

#include <limits>

namespace zov {

// ----- Opening key -------------------------------------------------------------------------

TxCleFicheArticle LireCleFicheArticle(const QString& cle)
{
    // Three shapes of key are tried in turn: a plain integer, a copy key, then a new-record key.
    // "42" gives Id 42, and text matching none of them returns the untouched default result.
    TxCleFicheArticle r;
    const QString t = Rogner(cle);
    bool ok = false;
    const int32_t id = t.toInt(&ok);
    if (ok) {
        // A negative number is brought to 0 rather than kept, so "-3" gives Id 0.
        r.Id = std::max<int32_t>(0, id);
        return r;
    }
    if (EstCleCopie(t)) {
        const qint64 source = IdDeCleCopie(t);
        // The source id is read on 64 bits and checked before it is narrowed; without the upper
        // bound, a larger number would turn into the id of some other article. Out of range,
        // neither Id nor Copie is set.
        if (source > 0 && source <= std::numeric_limits<int32_t>::max()) {
            r.Id = int32_t(source);
            r.Copie = true;
        }
        return r;
    }
    if (!EstCleNouveau(t))
        return r;
    const QString nature = ValeurCleNouveau(t, QStringLiteral("NATURE")).toUpper();
    // A nature that NaturesRivura does not list is dropped, while the other values of the key are
    // still read.
    r.Nature = NaturesRivura().contains(nature) ? nature : QString();
    r.Code = ValeurCleNouveau(t, QStringLiteral("CODE")).toUpper();
    r.Libelle = ValeurCleNouveau(t, QStringLiteral("LIB"));
    r.Unite = ValeurCleNouveau(t, QStringLiteral("UNITE")).toUpper();
    r.CodeTva = ValeurCleNouveau(t, QStringLiteral("TVA")).toUpper();
    // The editor writes the price with a dot; anything else is not its.
    static const QRegularExpression prix(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    const QString pu = ValeurCleNouveau(t, QStringLiteral("PU"));
    const double v = pu.toDouble(&ok);
    // The pattern and the conversion must both agree: "12.50" passes, "1e3" converts but fails the
    // pattern, "12,50" fails both, and "0" is refused for not being above zero. AvecPrix is set
    // only together with a price that passed, so a refused one leaves the rest of the key usable.
    if (prix.match(pu).hasMatch() && ok && v > 0 && v <= TZov_Nombre::ValeurMax) {
        r.AvecPrix = true;
        r.PrixHt = v;
    }
    return r;
}

// Turns a type code into the set of form parts it calls for; AppliquerType applies the result. A
// text type loses the general page, the bar code and the family, whereas COMPOSE loses the general
// page on that count but keeps the other two unless it is also a text type. Codes compared here
// are matched without regard to case.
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
            TxControleArticle::caPoids, TxControleArticle::caSeuils, TxControleArticle::caTechnique, TxControleArticle::caTarifs,
            TxControleArticle::caComposantes,
            TxControleArticle::caReactivation};
}

QString TexteTaux(double taux) { return FormaterAuPlus(taux, 2) + QStringLiteral(" %"); }

// ----- Construction ------------------------------------------------------------------------

std::function<void(const TxArticle&)> TxVueFicheArticle::xEtapeEnregistrement;

// The price decimals and the right to see purchase prices are read before the pages are built,
// because ConstruireGeneral uses both. SurveillerControles comes last, once the controls of all
// the pages have been created.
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
    // Tall enough for the general page with two lines of other rates under it.
    DefinirTailleNaturelle(840, 790);
    SurveillerControles(this);
}

void TxVueFicheArticle::ConstruireEntete()
{
    FEnteteArticle = new TxEnteteArticle(this);
    TxEnteteArticle* e = FEnteteArticle;
    // The nature list and its option box share one handler, which tells them apart by the sender:
    // choosing a nature clears the option, ticking the option does not touch the nature.
    e->LsNatureRivura->OnChange = [this](QObject* s) { NatureRivuraChange(s); };
    e->CbOptionNature->OnChange = [this](QObject* s) { NatureRivuraChange(s); };
    e->LsFamille->OnChange = [this](QObject*) { FamilleChange(); };
    // The lambda copies the pointer e, not the local variable, so it stays usable after this
    // method returns. The family code is read when the user opens the form, not when the handler
    // is set.
    e->LsFamille->SetOnGerer([e](QObject*) {
        OuvrirFiche(QStringLiteral("CATALOGUE.FAMILLES.FICHE"), QStringLiteral("CATALOGUE.FAMILLES"),
                    e->LsFamille->Valeur());
    });
    e->LsEtat->OnChange = [this](QObject*) { EtatChange(); };
}

void TxVueFicheArticle::ConstruireGeneral()
{
    FGenerale = new TxPageGeneraleArticle(this, FDecimalesPrix, [this](QObject* s) { PrixChange(s); });
    // A new valuation method is handled like a new purchase price, since the method is among the
    // inputs LirePrix hands to the calculation. The guard keeps a list filled by code from
    // starting a calculation.
    FGenerale->LsValorisation->OnChange = [this](QObject*) {
        if (EnChargement() || FRecalculEnCours)
            return;
        MajCoutApproche();
        Recalculer(mpPrixAchat);
    };
    // The VAT list goes through PrixChange like the amounts, but it is the one sender there that
    // leaves the mode at mpAucun.
    FGenerale->LsTva->OnChange = [this](QObject* s) { PrixChange(s); };
    FGenerale->LsTtcParTaux->OnChange = [this](QObject*) { TtcParTauxChange(); };
    FGenerale->BtRecalculRef->OnClick = [this](QObject*) { RecalculerReference(); };
    // Each handler captures its own l by value; a capture by reference would refer to a loop
    // variable that no longer exists when the user clicks.
    for (TZov_ListeDeroulante* l : {FGenerale->LsUniteStock, FGenerale->LsUniteVente})
        l->SetOnGerer([l](QObject*) {
            OuvrirFiche(QStringLiteral("PARAM.UNITES.FICHE"), QStringLiteral("PARAM.UNITES"), l->Valeur());
        });
    FGenerale->LsAtelier->SetOnGerer([this](QObject*) {
        // A negative datum is raised to 0, so the key passed to the workshop form is never a
        // negative number.
        OuvrirFiche(QStringLiteral("CATALOGUE.ATELIERS.FICHE"), QStringLiteral("CATALOGUE.ATELIERS"),
                    QString::number(std::max(0, FGenerale->LsAtelier->DonneeCourante())));
    });
    FGenerale->NbCoutHoraire->OnChange = [this](QObject*) { CoutHoraireChange(); };
    Sections()->Ajouter(QStringLiteral("GENERAL"), Traduire("Général"), FGenerale->Page, GlypheColis);

    FDesignation = new TxPageDesignationArticle(this);
    Sections()->Ajouter(QStringLiteral("DESCRIPTIF"), Traduire("Désignation"), FDesignation->Page, GlypheColis);
    // The cost and margin widgets are hidden, not removed: LirePrix still reads them and the price
    // chain is computed in the same way for a user who does not see them.
    if (!FPrixVisibles)
        for (QWidget* w : FGenerale->CoutsEtMarges)
            w->setVisible(false);
}

// FTaux is reloaded first because both VAT lists are filled from it, and TauxTvaChoisi and
// MajAutresTaux later work from this copy without querying again. Only active rates are in it,
// from the lowest to the highest, with the code deciding between equal rates.
void TxVueFicheArticle::RemplirListes()
{
    FTaux.clear();
    auto q = Connexion().Requete(
        QStringLiteral("SELECT CODE, LIBELLE, TAUX FROM TVA WHERE ACTIF IS TRUE ORDER BY TAUX, CODE"));
    for (bool l = q->Ouvrir(); l; l = q->Suivant())
        FTaux.push_back({Rogner(q->Champ(0).Texte()), Rogner(q->Champ(1).Texte()), q->Champ(2).Double()});
    FComposantes->LsTva->Vider();
    TxListeChoix taux;
    for (const TxTauxConnu& t : FTaux) {
        // The fourth member is the short text for the closed box, so the box shows the rate while
        // the open list shows the label.
        taux.push_back({t.Code, t.Libelle, 0, TexteTaux(t.Taux)});
        FComposantes->LsTva->Ajouter(t.Code, TexteTaux(t.Taux));
    }
    FGenerale->LsTva->Vider();
    FGenerale->LsTva->Definir(taux);
    FEnteteArticle->LsType->Definir(TxReferences::TypesArticle());
    FEnteteArticle->LsNatureRivura->Vider();
    for (const QString& n : NaturesRivura())
        FEnteteArticle->LsNatureRivura->Ajouter(n, LibelleNature(n));
    FEnteteArticle->LsFamille->Definir(TxReferences::FamillesArticle());
    FEnteteArticle->LsFamille->SetTexteVide(TxReferences::TexteListeVide(QStringLiteral("famillesarticle")));
    FEnteteArticle->LsFamille->SetAvecVide(true);
    // Both unit lists receive the same choices, which lets NatureRivuraChange look a unit up in
    // one of them and set it in both.
    const TxListeChoix unites = TxReferences::UnitesMesure();
    FGenerale->LsUniteStock->Definir(unites);
    FGenerale->LsUniteVente->Definir(unites);
    FEnteteArticle->LsEtat->Definir(TxReferences::Etats(QStringLiteral("ARTICLE")));
    FGenerale->LsFacturationPoids->Vider();
    FGenerale->LsFacturationPoids->Ajouter(QStringLiteral("POIDS_NET"), Traduire("Au poids net"));
    FGenerale->LsFacturationPoids->Ajouter(QStringLiteral("POIDS_NET_QTE"), Traduire("Poids net × quantité"));
}

// An article keeps a valuation by receipts only when it already has one.
void TxVueFicheArticle::RemplirValorisations(const QString& actuelle)
{
    // The box shows a short French word (the method's name stays in the
    // list), never the stored code.
    QVector<TxCodeLibelle> methodes{
        {QStringLiteral("DERPA"), Traduire("Dernier prix d'achat"), 0, Traduire("Dernier achat")},
        {QStringLiteral("PAMP"), Traduire("Prix moyen pondéré"), 0, Traduire("PAMP")},
    };
    // The code is put in capitals before the comparisons, so "fifo" adds the FIFO entry and
    // selects it. An article on DERPA or PAMP is offered just those two.
    const QString v = actuelle.toUpper();
    if (v == QLatin1String("LIFO"))
        methodes.append({v, Traduire("Dernier entré, premier sorti"), 0, Traduire("LIFO")});
    else if (v == QLatin1String("FIFO"))
        methodes.append({v, Traduire("Premier entré, premier sorti"), 0, Traduire("FIFO")});
    else if (v == QLatin1String("LOT"))
        methodes.append({v, Traduire("Par lot"), 0, Traduire("Par lot")});
    FGenerale->LsValorisation->Vider();
    FGenerale->LsValorisation->Definir(methodes);
    // The lookup has to follow Definir, as it searches the list just filled. An empty or unknown
    // code selects DERPA: "XYZ" adds no entry, is not found, and so falls back.
    FGenerale->LsValorisation->SetValeur(v.isEmpty() || FGenerale->LsValorisation->IndexDuCode(v) < 0 ? QStringLiteral("DERPA") : v);
}

// Refills the workshop list and selects idChoisi. A workshop that the listing leaves out is read
// on its own and added, so an article attached to it keeps showing it; an id of 0 or less leaves
// the list with no selection made here.
void TxVueFicheArticle::RemplirAteliers(int32_t idChoisi)
{
    FGenerale->LsAtelier->Vider();
    for (const TxAtelier& a : TxAteliers::Lister(true))
        FGenerale->LsAtelier->Ajouter(a.Code, a.Libelle, a.Id);
    if (idChoisi <= 0 || FGenerale->LsAtelier->ChoisirDonnee(idChoisi))
        return;
    try {
        const TxAtelier a = TxAteliers::Lire(idChoisi);
        // The id is compared because only the record asked for may be added to the list; one with
        // another id is ignored.
        if (a.Id == idChoisi) {
            FGenerale->LsAtelier->Ajouter(a.Code, a.Libelle, a.Id);
            FGenerale->LsAtelier->ChoisirDonnee(idChoisi);
        }
    } catch (const EZov&) {
        // a deleted workshop: nothing chosen, nothing said
    }
}

void TxVueFicheArticle::DonneesChangeesAilleurs(const QString& cle)
{
    TxVueFiche::DonneesChangeesAilleurs(cle);
    // The current id is evaluated before RemplirAteliers empties the list, which is how the
    // selection survives the refill. Running it as a loading step makes the handlers that test
    // EnChargement return at once.
    if (cle.compare(QLatin1String("CATALOGUE.ATELIERS.FICHE"), Qt::CaseInsensitive) == 0)
        ExecuterEnChargement([&] { RemplirAteliers(FGenerale->LsAtelier->DonneeCourante()); });
}

// ----- Price chain -------------------------------------------------------------------------

double TxVueFicheArticle::TauxTvaChoisi() const
{
    // The rate is looked up in FTaux by code, without regard to case. With no code chosen, or one
    // that is not in FTaux, the result is 0 and the chain is computed with a zero rate.
    const QString code = FGenerale->LsTva->Valeur();
    for (const TxTauxConnu& t : FTaux)
        if (t.Code.compare(code, Qt::CaseInsensitive) == 0)
            return t.Taux;
    return 0;
}

// Takes a snapshot of the whole chain from the fields, entered and derived values alike; the mode
// passed beside it tells the calculation which one was changed. Amounts are converted to Monnaie,
// while percentages, the coefficient and the VAT rate stay doubles. A price field added here needs
// its counterpart in AfficherPrix.
TxPrixArticle TxVueFicheArticle::LirePrix() const
{
    TxPrixArticle p;
    p.DernierPrixAchat = Monnaie::DepuisDouble(FGenerale->NbDerPa->Valeur());
    p.Pamp = Monnaie::DepuisDouble(FGenerale->NbPamp->Valeur());
    p.Valorisation = FGenerale->LsValorisation->Valeur();
    p.Frais = Monnaie::DepuisDouble(FGenerale->NbFrais->Valeur());
    p.FraisPourcent = FGenerale->NbFraisPct->Valeur();
    p.Coefficient = FGenerale->NbCoefficient->Valeur();
    p.PrixRevientRef = Monnaie::DepuisDouble(FGenerale->NbRevientRef->Valeur());
    p.PrixHt = Monnaie::DepuisDouble(FGenerale->NbPrixHt->Valeur());
    p.PrixTtc = Monnaie::DepuisDouble(FGenerale->NbPrixTtc->Valeur());
    p.TauxTva = TauxTvaChoisi();
    p.PrixRevient = Monnaie::DepuisDouble(FGenerale->NbRevient->Valeur());
    p.Marge = Monnaie::DepuisDouble(FGenerale->NbMarge->Valeur());
    p.MargePourcent = FGenerale->NbMargePct->Valeur();
    return p;
}

void TxVueFicheArticle::AfficherPrix(const TxPrixArticle& p)
{
    // The former value is kept and put back rather than simply cleared, so a call made while the
    // flag is already up does not lower it for the caller. While it is up, PrixChange ignores
    // whatever these assignments raise.
    const bool avant = FRecalculEnCours;
    FRecalculEnCours = true;
    // Every field but the one being typed in, so that the caret stays.
    auto poser = [](TZov_Nombre* n, double v) {
        if (!n->EnFrappe())
            n->SetValeur(v);
    };
    poser(FGenerale->NbDerPa, p.DernierPrixAchat.VersDouble());
    poser(FGenerale->NbPamp, p.Pamp.VersDouble());
    poser(FGenerale->NbFrais, p.Frais.VersDouble());
    poser(FGenerale->NbFraisPct, p.FraisPourcent);
    poser(FGenerale->NbRevient, p.PrixRevient.VersDouble());
    poser(FGenerale->NbRevientRef, p.PrixRevientRef.VersDouble());
    poser(FGenerale->NbCoefficient, p.Coefficient);
    poser(FGenerale->NbPrixHt, p.PrixHt.VersDouble());
    poser(FGenerale->NbPrixTtc, p.PrixTtc.VersDouble());
    poser(FGenerale->NbMarge, p.Marge.VersDouble());
    poser(FGenerale->NbMargePct, p.MargePourcent);
    FRecalculEnCours = avant;
}

// The fields are written only once the calculation has succeeded: an EZov leaves them as typed,
// shows the message and skips both the other rates and the modified mark. During loading the chain
// may be recomputed without marking the form as modified.
void TxVueFicheArticle::Recalculer(uint8_t mode)
{
    try {
        AfficherPrix(RecalculerPrixArticle(LirePrix(), mode));
    } catch (const EZov& e) {
        MontrerException(e, {}, EchecDe(Traduire("Le calcul"), TxObjet::Les(Traduire("prix"))));
        return;
    }
    MajAutresTaux();
    if (!EnChargement())
        MarquerModifiee();
}

// Copies the calculated cost into the reference cost, then recomputes as if the user had typed
// that value in NbRevientRef. The copy is made in the local p, so a failed calculation leaves the
// displayed reference cost unchanged.
void TxVueFicheArticle::RecalculerReference()
{
    if (FRecalculEnCours || EnChargement())
        return;
    TxPrixArticle p = LirePrix();
    p.PrixRevientRef = p.CoutRevientCalcule();
    try {
        AfficherPrix(RecalculerPrixArticle(p, mpPrixRevientRef));
    } catch (const EZov& e) {
        MontrerException(e, {}, EchecDe(Traduire("Le calcul"), TxObjet::Les(Traduire("prix"))));
        return;
    }
    MarquerModifiee();
}

void TxVueFicheArticle::MajCoutApproche()
{
    // The notice needs both a valuation by receipts and the right to see purchase prices. It has
    // its own visibility test because this method runs again at each change of valuation, after
    // the cost widgets were hidden at construction.
    const QString v = FGenerale->LsValorisation->Valeur();
    const bool approche = ValorisationParEntrees(v);
    FGenerale->EtiCoutApproche->setVisible(approche && FPrixVisibles);
    FGenerale->EtiCoutApproche->SetTexte(
        approche ? Format(Traduire("Coût approché : en %s, le coût réel se prend sur les entrées de stock, à la vente."), {v})
                 : QString());
}

void TxVueFicheArticle::MajAutresTaux()
{
    // Each tax-inclusive amount is worked out from the net price. With 100 net, rates of 5.5, 10
    // and 20, and 20 chosen, the line under the price gives 105.50 and 110, while the list holds
    // all three, 120 included, and selects the last.
    const double ht = FGenerale->NbPrixHt->Valeur();
    const QString choisi = FGenerale->LsTva->Valeur();
    QStringList morceaux;
    const bool avant = FRecalculEnCours;
    // The flag covers the refill and the selection of the list, since TtcParTauxChange would
    // otherwise take them for a choice by the user.
    FRecalculEnCours = true;
    TxListeChoix elements;
    for (const TxTauxConnu& t : FTaux) {
        const QString montant = FormaterMontantSymbole(Monnaie::DepuisDouble(ht * (1 + t.Taux / 100)));
        if (t.Code.compare(choisi, Qt::CaseInsensitive) != 0)
            morceaux << Format(QStringLiteral("%s %s : %s"), {TexteTaux(t.Taux), t.Libelle, montant});
        elements.push_back({t.Code, t.Libelle + QStringLiteral("  -  ") + montant, 0, TexteTaux(t.Taux)});
    }
    FGenerale->LsTtcParTaux->Vider();
    FGenerale->LsTtcParTaux->Definir(elements);
    FGenerale->LsTtcParTaux->SetValeur(choisi);
    FRecalculEnCours = avant;
    // With no rate other than the chosen one there is nothing to list, and an empty text is passed
    // without the heading.
    FGenerale->MontrerAutresTaux(morceaux.isEmpty() ? QString()
                                                    : Traduire("Autres taux :") + QStringLiteral("   ")
                                                          + morceaux.join(QStringLiteral("   ·   ")));
}

void TxVueFicheArticle::TtcParTauxChange()
{
    if (EnChargement() || FRecalculEnCours)
        return;
    // Picking an amount in this list amounts to choosing its VAT code. The code is carried to
    // LsTva and the chain is run with that list as the sender; picking the rate already in force
    // does nothing.
    const QString code = FGenerale->LsTtcParTaux->Valeur();
    if (code.isEmpty() || code.compare(FGenerale->LsTva->Valeur(), Qt::CaseInsensitive) == 0)
        return;
    FGenerale->LsTva->SetValeur(code);
    PrixChange(FGenerale->LsTva);
}

void TxVueFicheArticle::EtatChange()
{
    if (EnChargement())
        return;
    // The active box is derived from the state through TxEtats, so the two agree after each change
    // made by the user.
    FEnteteArticle->CbActif->SetCoche(TxEtats::RendActif(FEnteteArticle->LsEtat->Valeur()));
    MarquerModifiee();
}

// A labour article's hourly cost is its last purchase price and its average cost.
void TxVueFicheArticle::CoutHoraireChange()
{
    if (EnChargement() || FNatureEnCours)
        return;
    // FNatureEnCours stops PrixChange from copying the purchase price back into the hourly cost
    // while that cost is being typed.
    FNatureEnCours = true;
    const bool avant = FRecalculEnCours;
    // An entry of 45 puts 45 in both costs with the flag up, so neither starts a calculation by
    // itself. The flag must be put back before the call to PrixChange, which would otherwise
    // return at once; the chain is then run once, for both.
    FRecalculEnCours = true;
    FGenerale->NbDerPa->SetValeur(FGenerale->NbCoutHoraire->Valeur());
    FGenerale->NbPamp->SetValeur(FGenerale->NbCoutHoraire->Valeur());
    FRecalculEnCours = avant;
    PrixChange(FGenerale->NbDerPa);
    FNatureEnCours = false;
    MarquerModifiee();
}

void TxVueFicheArticle::PrixChange(QObject* sender)
{
    if (EnChargement() || FRecalculEnCours)
        return;
    // The sender decides which value the calculation takes as entered. Only the VAT list may go on
    // with mpAucun; any other control that is not a price field leaves without recalculating.
    uint8_t mode = mpAucun;
    if (sender == FGenerale->NbDerPa || sender == FGenerale->NbPamp)
        mode = mpPrixAchat;
    else if (sender == FGenerale->NbFrais)
        mode = mpFrais;
    else if (sender == FGenerale->NbFraisPct)
        mode = mpFraisPourcent;
    else if (sender == FGenerale->NbRevientRef)
        mode = mpPrixRevientRef;
    else if (sender == FGenerale->NbCoefficient)
        mode = mpCoefficient;
    else if (sender == FGenerale->NbPrixHt)
        mode = mpPrixHt;
    else if (sender == FGenerale->NbPrixTtc)
        mode = mpPrixTtc;
    else if (sender == FGenerale->NbMarge)
        mode = mpMarge;
    else if (sender == FGenerale->NbMargePct)
        mode = mpMargePourcent;
    else if (sender != FGenerale->LsTva)
        return; // not of the chain
    Recalculer(mode);
    // The mirror of CoutHoraireChange: a purchase price typed by the user is copied to the hourly
    // cost, with the flag up so that it does not come back. A change of the average cost is not
    // copied.
    if (sender == FGenerale->NbDerPa && !FNatureEnCours) {
        FNatureEnCours = true;
        FGenerale->NbCoutHoraire->SetValeur(FGenerale->NbDerPa->Valeur());
        FNatureEnCours = false;
    }
}

// ----- Type and nature ---------------------------------------------------------------------

void TxVueFicheArticle::NatureRivuraChange(QObject* sender)
{
    TxEnteteArticle& tete = *FEnteteArticle;
    if (EnChargement() || FNatureEnCours)
        return;
    const QString n = tete.LsNatureRivura->Valeur();
    // Only a new article lets its nature decide its type, tax nature and units. On an existing one
    // the nature is recorded and the type stays as it is.
    if (!FArticle.Existant) {
        FNatureEnCours = true;
        // The option belongs to the former choice, so a new nature starts without it. It is
        // cleared under the flag, as its own handler is this same method.
        if (sender == tete.LsNatureRivura)
            tete.CbOptionNature->SetCoche(false);
        FNatureEnCours = false;
        const QString type = n.isEmpty() ? QString()
                                         : TypeArticleDeNature(n, NatureMarchandise(n) && tete.CbOptionNature->Coche());
        if (!type.isEmpty() && type.compare(FArticle.TypeArticle, Qt::CaseInsensitive) != 0) {
            const QString ancien = FArticle.TypeArticle;
            if (tete.LsType->IndexDuCode(type) < 0) {
                // A type the dossier does not offer: the former nature stays.
                FNatureEnCours = true;
                tete.LsNatureRivura->SetValeur(FRivura.Nature);
                if (sender == tete.CbOptionNature)
                    tete.CbOptionNature->SetCoche(false);
                FNatureEnCours = false;
                return;
            }
            tete.LsType->SetValeur(type);
            FArticle.TypeArticle = type;
            // The tax nature follows the type only if it was empty or still equal to what the
            // former type gives. A value that differs from that is kept.
            const QString fiscale = tete.LsNature->Valeur();
            if (fiscale.isEmpty() || fiscale.compare(TxArticles::Comportement(ancien), Qt::CaseInsensitive) == 0)
                tete.LsNature->SetValeur(TxArticles::Comportement(type));
        }
        // The unit is set only if the list offers it; otherwise the present units remain. The
        // stock and sales units are set together.
        if (n == QLatin1String("MO")) {
            FGenerale->CbPrestationHoraire->SetCoche(true);
            if (FGenerale->LsUniteVente->IndexDuCode(QStringLiteral("H")) >= 0) {
                FGenerale->LsUniteVente->SetValeur(QStringLiteral("H"));
                FGenerale->LsUniteStock->SetValeur(QStringLiteral("H"));
            }
        } else if (n == QLatin1String("FLUIDE") && FGenerale->LsUniteVente->IndexDuCode(QStringLiteral("L")) >= 0) {
            FGenerale->LsUniteVente->SetValeur(QStringLiteral("L"));
            FGenerale->LsUniteStock->SetValeur(QStringLiteral("L"));
        }
    }
    // Recorded only at this point because the refusal above uses FRivura.Nature as the value to
    // return to; storing it earlier would make the refused nature its own fallback.
    FRivura.Nature = n;
    AppliquerType();
    MarquerModifiee();
}

// Brings the form into line with FArticle.TypeArticle, which must therefore be set before the
// call. It can be run again at each change, since it sets states outright instead of toggling
// them, and hiding or disabling a price or stock field does not erase its value.
void TxVueFicheArticle::AppliquerType()
{
    TxEnteteArticle& tete = *FEnteteArticle;
    const TxDispositionArticle d = DispositionDuType(FArticle.TypeArticle);
    Sections()->Montrer(QStringLiteral("GENERAL"), d.PageGenerale);
    Sections()->Montrer(QStringLiteral("COMPOSANTES"), d.Composantes);
    // When the general page is hidden but there are components, their page is brought forward so
    // the user lands on one that the type does use.
    if (!d.PageGenerale && d.Composantes)
        Sections()->Activer(QStringLiteral("COMPOSANTES"));
    tete.ChCodeBarre->setVisible(d.CodeBarre);
    tete.LsFamille->setVisible(d.Famille);
    FGenerale->NbEpaisseur->setEnabled(d.Epaisseur);
    if (QWidget* e = TxPageGeneraleArticle::EtiquetteDe(FGenerale->NbEpaisseur))
        e->setEnabled(d.Epaisseur);
    FGenerale->CbGestionStock->setEnabled(d.Stock);
    FGenerale->LsUniteStock->setEnabled(d.Stock);
    // Thresholds and shelf life need two conditions: a type that can be stocked, and an article
    // whose stock is managed.
    const bool seuils = d.Stock && FArticle.GestionStock;
    for (TZov_Nombre* n : {FGenerale->NbStockMin, FGenerale->NbStockMax, FGenerale->NbPeremption})
        n->setEnabled(seuils);
    const QString t = FArticle.TypeArticle;
    const bool tarifable = TypeTarifable(t);
    for (QWidget* w : std::initializer_list<QWidget*>{FGenerale->NbDerPa, FGenerale->NbPamp, FGenerale->NbFrais, FGenerale->NbFraisPct, FGenerale->NbRevient, FGenerale->NbRevientRef,
                                                      FGenerale->NbCoefficient, FGenerale->NbPrixHt, FGenerale->NbPrixTtc, FGenerale->NbMarge, FGenerale->NbMargePct,
                                                      FGenerale->BtRecalculRef, FGenerale->LsTtcParTaux})
        w->setEnabled(tarifable);
    const bool serialise = t.compare(QLatin1String("SERIALISE"), Qt::CaseInsensitive) == 0;
    FGenerale->NbEquivStock->setEnabled(!serialise);
    FGenerale->NbCoeffFact->setEnabled(!serialise);
    const bool poids = TypeAuPoids(t);
    FGenerale->LsFacturationPoids->setVisible(poids);
    TxPageGeneraleArticle::EtiquetteDe(FGenerale->LsFacturationPoids)->setVisible(poids);
    FGenerale->CbFabricationPrealable->setVisible(t.compare(QLatin1String("NOMENCLATURE"), Qt::CaseInsensitive) == 0);
    FGenerale->CbPrestationHoraire->setVisible(t.compare(QLatin1String("PRESTATION"), Qt::CaseInsensitive) == 0);
    // The field shows for a valuation by lot, and also whenever it already holds a value, so that
    // changing the valuation does not put a recorded figure out of sight.
    const bool peremption = FGenerale->NbPeremption->Valeur() != 0 || FGenerale->LsValorisation->Valeur().compare(QLatin1String("LOT"), Qt::CaseInsensitive) == 0;
    FGenerale->NbPeremption->setVisible(peremption);
    TxPageGeneraleArticle::EtiquetteDe(FGenerale->NbPeremption)->setVisible(peremption);
    Sections()->Montrer(QStringLiteral("COMPTES"), tarifable);
    Sections()->Montrer(QStringLiteral("GAMMES"), TypeGamme(t));
    Sections()->Montrer(QStringLiteral("TARIFS"), tarifable);
    Sections()->Montrer(QStringLiteral("FOURNISSEURS"), tarifable);
    Sections()->Montrer(QStringLiteral("CONDITIONNEMENTS"), d.Stock);
    Sections()->Montrer(QStringLiteral("DEPOTS"), d.Stock);
    // This page is only ever hidden here: for a type that can be stocked, its visibility is left
    // as it was.
    if (!d.Stock)
        Sections()->Montrer(QStringLiteral("SUIVI"), false);
    FComposantes->MontrerZonesCompose(EstCompose());
    const QString comportement = TxArticles::Comportement(t);
    // The type's usual tax nature is proposed only on a new article with an empty field; an
    // existing article is not altered by being displayed. A type without one makes the field
    // read-only, and the hint below then says it does not apply.
    if (!FArticle.Existant && tete.LsNature->Valeur().isEmpty())
        tete.LsNature->SetValeur(comportement);
    tete.LsNature->SetLectureSeule(comportement.isEmpty());
    // Under a narrow field the hint is read on hovering.
    tete.LsNature->SetMessageDetail(
        comportement.isEmpty() ? Traduire("Sans objet : celle des composantes, ou aucune")
        : tete.LsNature->Valeur().compare(comportement, Qt::CaseInsensitive) != 0
            ? Format(Traduire("Un article de ce type est d'ordinaire un %s"),
                     {comportement == QLatin1String("SERVICE") ? Traduire("service") : Traduire("bien")})
            : Traduire("Exigibilité de la TVA : à la livraison, ou à l'encaissement"));
    AppliquerNature();
    AppliquerRetraitsRivura();
}

void TxVueFicheArticle::AppliquerRetraitsRivura()
{
    if (FGenerale->BlocDimensions.isEmpty() || FGenerale->BlocFacturation.isEmpty())
        return;
    const QString t = FArticle.TypeArticle;
    // The block is shown for types that use dimensions, weights or ranges, and for any article
    // with a figure other than zero in one of these fields, so no entered value is hidden by the
    // type alone.
    bool montrer = TypeDimensionne(t) || TypeAuPoids(t) || TypeGamme(t);
    for (TZov_Nombre* n : {FGenerale->NbLongueur, FGenerale->NbLargeur, FGenerale->NbEpaisseur, FGenerale->NbPoidsBrut, FGenerale->NbTare, FGenerale->NbPoidsNet, FGenerale->NbNbParColis})
        montrer = montrer || n->Valeur() != 0;
    for (QWidget* w : FGenerale->BlocDimensions)
        w->setVisible(montrer);
    // The invoicing block first back in place, then moved: no shift adds up.
    const int decalage = montrer ? 0 : FGenerale->NbQteMini->y() + FDecalageFacturation - FGenerale->NbLongueur->y();
    // With NbQteMini at 300 and NbLongueur at 200, hiding gives a shift of 100 and the block moves
    // up by 100. On the next call 200 + 100 - 200 is again 100, so nothing moves; showing the
    // dimensions gives 0 and the block goes back down by 100.
    if (decalage != FDecalageFacturation) {
        for (QWidget* w : FGenerale->BlocFacturation)
            w->move(w->x(), w->y() + FDecalageFacturation - decalage);
        FDecalageFacturation = decalage;
    }
}

} // namespace zov
