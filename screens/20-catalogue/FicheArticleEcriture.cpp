// The article form's loading (a stored article, a copy, a preset new one),
// its checks before a save and the save itself.
#include "screens/20-catalogue/FicheArticle.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "core/Types.h"
#include "data/catalogue/RepriseStock.h"
#include "data/catalogue/Stocks.h"
#include "data/reference/ListesChoix.h"
#include "screens/20-catalogue/Articles.h"
#include "screens/20-catalogue/FicheArticleGenerale.h"
#include "screens/20-catalogue/FicheArticlePages.h"
#include "screens/20-catalogue/FicheArticleStock.h"
#include "screens/20-catalogue/FicheArticleTechnique.h"
#include "ui/editor/ReglesEditeur.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/forms/ClesFiche.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/TexteRiche.h"
#include "ui/forms/Tableau.h"

#include <cmath>

namespace zov {

namespace {

// A code the table no longer lists stays shown and saved as it is.
void PoserCode(TZov_ListeDeroulante* liste, const QString& code)
{
    // An empty code is not added, so the list gets no blank entry from here.
    if (!code.isEmpty() && liste->IndexDuCode(code) < 0)
        liste->Ajouter(code, code);
    liste->SetValeur(code);
}

} // namespace

// Builds the question Valider asks before stock management is switched on again. The paragraphs
// depend on what the depots still hold, and the text changes nothing itself.
QString TexteReactivationStock(const QVector<TxDepotAZero>& depots)
{
    QStringList liste;
    bool reliquats = false;
    for (const TxDepotAZero& d : depots) {
        // The absolute value lets negative stock count too. A residue of 0.00004 is taken as zero,
        // while 0.00005 is listed.
        if (std::fabs(d.Physique) >= 0.00005)
            liste << Format(QStringLiteral("%s : %s → 0"), {d.CodeDepot, TexteQuantite(d.Physique, 0)});
        // One flag serves all the depots. A depot with no physical stock but a reserved quantity
        // is not named in the list, yet still brings in the paragraph on outstanding quantities.
        reliquats = reliquats || std::fabs(d.ReliquatClient) >= 0.00005 || std::fabs(d.ReliquatFournisseur) >= 0.00005
                    || std::fabs(d.Reserve) >= 0.00005;
    }
    QStringList p{Traduire("Réactiver la gestion du stock de cet article ?"),
                  Traduire("Pendant que le stock était désactivé, les documents validés ne l'ont pas mouvementé : ce que "
                           "le logiciel porte encore pour cet article date d'avant.")};
    if (!liste.isEmpty())
        p << Format(Traduire("Son stock repart de zéro : un inventaire « Réactivation du stock » est posé et validé dans "
                             "chaque dépôt concerné (%s)."),
                    {liste.join(QStringLiteral(" ; "))});
    if (reliquats)
        p << Traduire("Ses reliquats et son réservé repartent de zéro eux aussi : ils se reconstitueront avec les "
                      "prochaines commandes.");
    if (liste.isEmpty() && !reliquats)
        p << Traduire("Aucune quantité n'est à remettre à zéro.");
    p << Traduire("Saisissez ensuite un inventaire pour poser les quantités réelles.");
    return p.join(QStringLiteral("\r\n\r\n"));
}

// A copy's key carries the id of its source, so a positive id alone does not mean a stored
// article.
bool TxVueFicheArticle::EstNouvelle(const QString& cle)
{
    const TxCleFicheArticle c = LireCleFicheArticle(cle);
    return c.Id <= 0 || c.Copie;
}

// Fills the three records FArticle, FRivura and FTechnique from the key, then shows them. The key
// leads to a stored article, a copy of one, or a new one preset with what the caller knows.
void TxVueFicheArticle::Charger(const QString& cle)
{
    RemplirListes();
    const TxCleFicheArticle c = LireCleFicheArticle(cle);
    if (c.Id > 0) {
        FArticle = TxArticles::Lire(c.Id); // an unknown id raises: no form
        FRivura = LireArticleRivura(c.Id);
        FTechnique = LireTechnique(c.Id);
        if (c.Copie) {
            // A copy starts as a full read of its source, then loses what identifies it or belongs
            // to its history: id, version, code, barcodes, average cost and last purchase price.
            // The rest, such as the family, units and selling price, is kept. The empty code makes
            // Valider refuse the save until one is typed.
            FArticle.Id = 0;
            FArticle.Existant = false;
            FArticle.VersionLigne = 0;
            FArticle.Code.clear();
            FArticle.CodeBarre.clear();
            FArticle.Pamp = Monnaie();
            FArticle.DernierPrixAchat = Monnaie();
            FArticle.DateMajDernierPa = DateHeure();
            // A packaging's barcode names one article only.
            for (TxConditionnementArticle& k : FArticle.Conditionnements)
                k.CodeBarre.clear();
            // The companion records would otherwise still point at the source. Ecrire gives them
            // the new id once the article is saved.
            FRivura.IdArticle = 0;
            FTechnique.IdArticle = 0;
        }
    } else {
        const QString type = c.Nature.isEmpty() ? QStringLiteral("UNITE") : TypeArticleDeNature(c.Nature, false);
        FArticle = TxArticles::Nouveau(type);
        FRivura = TxArticleRivura();
        FRivura.Nature = c.Nature;
        FTechnique = TxTechniqueArticle();
        // Labour is sold by the hour by default. This comes before the key's own unit, which
        // replaces "H" when it is given.
        if (c.Nature == QLatin1String("MO")) {
            FArticle.PrestationHoraire = true;
            FArticle.UniteVente = FArticle.UniteStockage = QStringLiteral("H");
        }
        // Text coming from the key is cut to 40 and 120 characters here.
        FArticle.Code = c.Code.left(40);
        FArticle.Libelle = c.Libelle.left(120);
        if (!c.Unite.isEmpty())
            FArticle.UniteVente = FArticle.UniteStockage = c.Unite;
        if (!c.CodeTva.isEmpty()) {
            // A code the table does not know stays as given: its rate is 0, so the TTC equals the HT.
            FArticle.CodeTva = c.CodeTva;
            // A match that differs only in case takes the table's spelling, so a key saying "n1"
            // becomes "N1" if the table writes it so.
            for (const TxTauxConnu& t : FTaux)
                if (t.Code.compare(c.CodeTva, Qt::CaseInsensitive) == 0)
                    FArticle.CodeTva = t.Code;
        }
        if (c.AvecPrix)
            FArticle.PrixBaseHt = Monnaie::DepuisDouble(c.PrixHt);
    }
    // Kept so that Valider can tell stock management being switched back on from stock that was
    // already managed.
    FStockAuChargement = FArticle.GestionStock;
    Afficher();
    // Afficher puts the record's own HT and TTC on screen, and only the HT was preset above, so
    // this has to come after it.
    if (!FArticle.Existant && c.AvecPrix)
        Recalculer(mpPrixHt); // the TTC of the preset price
}

// Copies the records into the controls, the reverse of Rassembler. It runs at loading and again
// after a save, so a field added to one of the two methods usually needs its line in the other.
void TxVueFicheArticle::Afficher()
{
    TxEnteteArticle& tete = *FEnteteArticle;
    const TxArticle& a = FArticle;
    tete.ChCode->SetTexte(a.Code);
    tete.ChCodeBarre->SetTexte(a.CodeBarre);
    tete.ChLibelle->SetTexte(a.Libelle);
    tete.LsType->ChoisirCode(a.TypeArticle);
    // The type can be chosen only until the first save. Rassembler does not read it from this
    // list: it relies on the type already held in FArticle.
    tete.LsType->SetLectureSeule(a.Existant);
    // A stored article keeps its type: only the natures the type allows, and its own.
    tete.LsNatureRivura->Vider();
    for (const QString& n : a.Existant ? NaturesDuType(a.TypeArticle) : NaturesRivura())
        tete.LsNatureRivura->Ajouter(n, LibelleNature(n));
    PoserCode(tete.LsNatureRivura, FRivura.Nature);
    PoserCode(tete.LsFamille, a.Famille);
    PoserCode(tete.LsEtat, a.Etat);
    // An article with no stored nature shows the behaviour of its type instead, and Rassembler
    // falls back the same way.
    tete.LsNature->SetValeur(a.Nature.isEmpty() ? TxArticles::Comportement(a.TypeArticle) : a.Nature.toUpper());
    tete.CbActif->SetCoche(a.Actif);
    FDesignation->TxtDesignation->SetRtf(a.DesignationRtf);
    RemplirValorisations(a.Valorisation);
    PoserCode(FGenerale->LsTva, a.CodeTva);
    FGenerale->CbGestionStock->SetCoche(a.GestionStock);
    FGenerale->NbStockMin->SetValeur(a.StockMinimum);
    FGenerale->NbStockMax->SetValeur(a.StockMaximum);
    FGenerale->NbPeremption->SetValeur(a.JoursAvantPeremption);
    PoserCode(FGenerale->LsUniteStock, a.UniteStockage);
    PoserCode(FGenerale->LsUniteVente, a.UniteVente);
    FGenerale->NbEquivStock->SetValeur(a.EquivStockageVente);
    FGenerale->NbLongueur->SetValeur(a.Longueur);
    FGenerale->NbLargeur->SetValeur(a.Largeur);
    FGenerale->NbEpaisseur->SetValeur(a.Epaisseur);
    FGenerale->NbPoidsBrut->SetValeur(a.PoidsBrut);
    FGenerale->NbTare->SetValeur(a.Tare);
    FGenerale->NbPoidsNet->SetValeur(a.PoidsNet);
    FGenerale->NbNbParColis->SetValeur(a.NbParColis);
    PoserCode(FGenerale->LsFacturationPoids, a.FacturationPoids);
    FGenerale->CbFabricationPrealable->SetCoche(a.FabricationPrealable);
    FGenerale->NbQteMini->SetValeur(a.QteMiniFacturation);
    FGenerale->NbCoeffFact->SetValeur(a.CoeffFacturation);
    FGenerale->CbPrestationHoraire->SetCoche(a.PrestationHoraire);
    const QString n = FRivura.Nature;
    const QString t = a.TypeArticle.toUpper();
    // Ticked only on a new article, for three cases: type SERIALISE, nature DIVERS on type UNITE,
    // and nature FORFAIT on type COMPOSE. DIVERS on another type leaves it clear.
    tete.CbOptionNature->SetCoche(!a.Existant
                                  && (t == QLatin1String("SERIALISE")
                                      || (n == QLatin1String("DIVERS") && t == QLatin1String("UNITE"))
                                      || (n == QLatin1String("FORFAIT") && t == QLatin1String("COMPOSE"))));
    FGenerale->CbMoPeinture->SetCoche(FRivura.MoPeinture);
    RemplirAteliers(FRivura.IdAtelier);
    // The hourly cost has no field of its own in the record: it shows the last purchase price.
    FGenerale->NbCoutHoraire->SetValeur(a.DernierPrixAchat.VersDouble());
    TxPrixArticle p;
    p.DernierPrixAchat = a.DernierPrixAchat;
    p.Pamp = a.Pamp;
    p.Valorisation = a.Valorisation;
    p.Frais = a.Frais;
    p.Coefficient = a.Coefficient;
    p.PrixRevientRef = a.PrixRevientRef;
    p.PrixHt = a.PrixBaseHt;
    p.PrixTtc = a.PrixBaseTtc;
    p.TauxTva = TauxTvaChoisi();
    // The derived prices are worked out from the inputs set just above, so each input, VAT rate
    // included, must be in place before this call.
    p.CalculerDerives();
    AfficherPrix(p);
    RemplirComptes();
    MontrerTechnique();
    ChargerCompose();
    ChargerComposantes();
    ChargerFournisseurs();
    FStock->MultiDepot = TxPreferences::MultiDepot();
    MontrerStock();
    ChargerGammes();
    ChargerTarifs();
    AppliquerType();
    MajCoutApproche();
    MajAutresTaux();
    // The text type is tested first, then composed articles; anything else opens on the general
    // section.
    Sections()->Activer(TypeTexte(a.TypeArticle) ? QStringLiteral("DESCRIPTIF")
                        : EstCompose()           ? QStringLiteral("COMPOSANTES")
                                                 : QStringLiteral("GENERAL"));
}

// Writes the screen's values over the two records passed in and leaves the form's own untouched.
// The caller must pass copies of FArticle and FRivura, because the id, the version, the type and
// the accounts are not read from controls here and must already be there.
void TxVueFicheArticle::Rassembler(TxArticle& a, TxArticleRivura& r) const
{
    const TxEnteteArticle& tete = *FEnteteArticle;
    a.Code = Rogner(tete.ChCode->Texte()).toUpper();
    a.CodeBarre = Rogner(tete.ChCodeBarre->Texte());
    a.Libelle = Rogner(tete.ChLibelle->Texte());
    a.Famille = tete.LsFamille->Valeur();
    // The second range exists only under a first. With 0 as the first and 7 as the second, both
    // are stored as 0, and a type without ranges also stores 0 for both.
    a.IdGamme1 = TypeGamme(a.TypeArticle) ? FGammeCourante1 : 0;
    a.IdGamme2 = a.IdGamme1 > 0 ? FGammeCourante2 : 0;
    a.Etat = tete.LsEtat->Valeur();
    a.Actif = tete.CbActif->Coche();
    // An empty editor can still produce RTF markup, so emptiness is asked of the editor and stored
    // as an empty string.
    a.DesignationRtf = FDesignation->TxtDesignation->EstVide() ? QString() : FDesignation->TxtDesignation->Rtf();
    a.Valorisation = FGenerale->LsValorisation->Valeur();
    a.CodeTva = FGenerale->LsTva->Valeur();
    // A ticked box counts only if the type can be stocked, so a tick left over from another type
    // is not saved.
    a.GestionStock = TypeStockable(a.TypeArticle) && FGenerale->CbGestionStock->Coche();
    a.StockMinimum = FGenerale->NbStockMin->Valeur();
    a.StockMaximum = FGenerale->NbStockMax->Valeur();
    // The field gives a double; lround takes halves away from zero, so 2.5 becomes 3 days.
    a.JoursAvantPeremption = int32_t(std::lround(FGenerale->NbPeremption->Valeur()));
    a.UniteStockage = FGenerale->LsUniteStock->Valeur();
    a.UniteVente = FGenerale->LsUniteVente->Valeur();
    a.EquivStockageVente = FGenerale->NbEquivStock->Valeur();
    a.Longueur = FGenerale->NbLongueur->Valeur();
    a.Largeur = FGenerale->NbLargeur->Valeur();
    a.Epaisseur = FGenerale->NbEpaisseur->Valeur();
    a.PoidsBrut = FGenerale->NbPoidsBrut->Valeur();
    a.Tare = FGenerale->NbTare->Valeur();
    a.PoidsNet = FGenerale->NbPoidsNet->Valeur();
    a.NbParColis = FGenerale->NbNbParColis->Valeur();
    a.FacturationPoids = FGenerale->LsFacturationPoids->Valeur();
    a.FabricationPrealable = FGenerale->CbFabricationPrealable->Coche();
    a.QteMiniFacturation = FGenerale->NbQteMini->Valeur();
    a.CoeffFacturation = FGenerale->NbCoeffFact->Valeur();
    a.PrestationHoraire = FGenerale->CbPrestationHoraire->Coche();
    const TxPrixArticle p = LirePrix();
    a.DernierPrixAchat = p.DernierPrixAchat;
    a.Pamp = p.Pamp;
    a.Frais = p.Frais;
    a.Coefficient = p.Coefficient;
    a.PrixRevientRef = p.PrixRevientRef;
    a.PrixBaseHt = p.PrixHt;
    a.PrixBaseTtc = p.PrixTtc;
    const QString comportement = TxArticles::Comportement(a.TypeArticle);
    // A type with no behaviour stores no nature, whatever the list shows. Otherwise the list's
    // choice wins, and the type's behaviour fills in when the list is empty.
    a.Nature = comportement.isEmpty()              ? QString()
               : tete.LsNature->Valeur().isEmpty() ? comportement
                                                   : tete.LsNature->Valeur();
    if (EstCompose())
        ReleverCompose(a);
    r.Nature = tete.LsNatureRivura->Valeur();
    // A nature that doesn't suit the type is replaced without a message, using the hourly flag
    // gathered above, so PrestationHoraire has to be read first.
    if (!NatureConvient(r.Nature, a.TypeArticle))
        r.Nature = NatureParDefaut(a.TypeArticle, a.PrestationHoraire);
    r.MoPeinture = r.Nature == QLatin1String("MO") && FGenerale->CbMoPeinture->Coche();
    // A negative value from the list is stored as 0.
    r.IdAtelier = std::max(0, FGenerale->LsAtelier->DonneeCourante());
}

// Gathers the screen into copies and runs the checks in the order OrdreControlesArticle gives,
// stopping at the first refusal. Each refusal shows its reason and, where a section holds the
// field, brings that section forward before giving it the focus. FArticle and FRivura stay as
// loaded, which lets the checks compare the typed values with them.
bool TxVueFicheArticle::Valider()
{
    TxEnteteArticle& tete = *FEnteteArticle;
    TxArticle a = FArticle;
    TxArticleRivura r = FRivura;
    Rassembler(a, r);
    for (TxControleArticle c : OrdreControlesArticle()) {
        switch (c) {
        case TxControleArticle::caCode:
            if (a.Code.isEmpty()) {
                tete.ChCode->Refuser(Traduire("Obligatoire"));
                tete.ChCode->Focaliser();
                return false;
            }
            if (TxArticles::CodeExiste(a.Code, a.Id)) {
                tete.ChCode->Refuser(Traduire("Ce code est déjà attribué"));
                tete.ChCode->Focaliser();
                return false;
            }
            break;
        case TxControleArticle::caCodeFige:
            // A case-only change keeps what documents and movements read.
            if (a.Existant && a.Code.compare(FArticle.Code, Qt::CaseInsensitive) != 0 && TxArticles::EstReference(a.Id)) {
                tete.ChCode->Refuser(
                    Traduire("Cet article est sur des documents ou des mouvements : son code ne change plus"));
                tete.ChCode->Focaliser();
                return false;
            }
            break;
        case TxControleArticle::caLibelle:
            if (a.Libelle.isEmpty()) {
                tete.ChLibelle->Refuser(Traduire("Obligatoire"));
                tete.ChLibelle->Focaliser();
                return false;
            }
            break;
        case TxControleArticle::caPoids:
            if (TypeAuPoids(a.TypeArticle) && a.PoidsNet <= 0) {
                Sections()->Activer(QStringLiteral("GENERAL"));
                FGenerale->NbPoidsNet->Refuser(Traduire("Obligatoire pour un article au poids"));
                FGenerale->NbPoidsNet->Focaliser();
                return false;
            }
            break;
        case TxControleArticle::caSeuils:
            // An empty answer means the thresholds are accepted; otherwise the text is shown as it
            // is on the maximum field.
            if (const QString refus = TxStocks::RefusSeuils(a.StockMinimum, a.StockMaximum); !refus.isEmpty()) {
                Sections()->Activer(QStringLiteral("GENERAL"));
                FGenerale->NbStockMax->Refuser(refus);
                FGenerale->NbStockMax->Focaliser();
                return false;
            }
            break;
        case TxControleArticle::caTechnique: {
            TxTechniqueArticle t;
            // The reading runs for any nature because it also fills t for the package dates below,
            // but a failed reading stops the save only for a tyre.
            if (!ReleverTechnique(t) && r.Nature == QLatin1String("PNEU")) {
                Sections()->Activer(QStringLiteral("PNEU"));
                Alerter(TraduirePhrase("La dimension du pneu ne se lit pas. Tapez-la comme sur le flanc : 205/55 R16."));
                FPagesTechnique->ChPneuDimension->Focaliser();
                return false;
            }
            // Both dates must be given for the test to apply. Times are dropped, so a package that
            // starts and ends on the same day is accepted.
            if (r.Nature == QLatin1String("FORFAIT") && !t.ForfaitValideDu.EstVide() && !t.ForfaitValideAu.EstVide()
                && t.ForfaitValideAu.SansHeure() < t.ForfaitValideDu.SansHeure()) {
                Sections()->Activer(QStringLiteral("FORFAIT"));
                FPagesTechnique->DtForfaitAu->Refuser(Traduire("La validité du forfait finit avant de commencer."));
                FPagesTechnique->DtForfaitAu->Focaliser();
                return false;
            }
            break;
        }
        case TxControleArticle::caTarifs:
            // The price table and the range matrix each have a say on their current entry; a
            // refusal opens the section that holds the table.
            if (!FPageTarifs->TabTarifs->ValiderSaisie()) {
                Sections()->Activer(QStringLiteral("TARIFS"));
                return false;
            }
            if (!FGammes->TabMatrice->ValiderSaisie()) {
                Sections()->Activer(QStringLiteral("GAMMES"));
                return false;
            }
            if (TypeGamme(a.TypeArticle) && FGammeCourante1 <= 0) {
                Sections()->Activer(QStringLiteral("GAMMES"));
                Alerter(TraduirePhrase("Choisissez la première gamme de l'article."));
                return false;
            }
            break;
        case TxControleArticle::caReactivation:
            // Asked only when a stored article had its stock off at loading and has it on now. The
            // depots are read last, once the other conditions hold. Answering no clears the box
            // and stops this save, so the next attempt goes through without the question.
            if (a.Existant && a.GestionStock && !FStockAuChargement
                && !Confirmer(TxPhrase::DuProgramme(TexteReactivationStock(TxInventaires::DepotsAZero(a.Id))), {}, TxGenreBouton::gbPrimaire)) {
                FGenerale->CbGestionStock->SetCoche(false);
                return false;
            }
            break;
        case TxControleArticle::caComposantes: {
            bool une = false;
            for (const TxComposanteArticle& k : a.Composantes)
                une = une || k.IdComposant > 0;
            if (TypeACompositions(a.TypeArticle) && !une) {
                Alerter(TraduirePhrase("Cet article se compose d'autres articles : ajoutez au moins une composante."));
                return false;
            }
            break;
        }
        }
    }
    return true;
}

QString TxVueFicheArticle::Ecrire()
{
    // Every step on copies, in one transaction: a failure leaves the form's
    // record (id, existence, version) as it was, so a retry inserts once.
    TxArticle a = FArticle;
    TxArticleRivura r = FRivura;
    Rassembler(a, r);
    Connexion().DansTransaction([&] {
        // The article goes first because everything after it is attached to a.Id, which a new
        // article or a copy gets only from this save.
        TxArticles::Enregistrer(a);
        r.IdArticle = a.Id;
        // Without a garage nature, neither the companion record nor the technical one is written.
        if (!r.Nature.isEmpty()) {
            EnregistrerArticleRivura(r);
            TxTechniqueArticle t;
            ReleverTechnique(t);
            t.IdArticle = a.Id;
            EnregistrerTechnique(t);
        }
        EnregistrerTarifs(a.Id);
        EnregistrerCodesBarres(a.Id);
        // This optional hook runs inside the transaction with the article's id known, so a failure
        // in it fails the whole save.
        if (xEtapeEnregistrement)
            xEtapeEnregistrement(a);
    });
    // Reached only when the transaction has succeeded; an exception leaves before these lines.
    FArticle = a;
    FRivura = r;
    FTechnique = LireTechnique(a.Id);
    // Without this, a second save after a reactivation would still see the stock as off at loading
    // and ask the question again.
    FStockAuChargement = a.GestionStock;
    // The refill sets the same controls the user edits, so it runs as a loading: FamilleChange,
    // for one, does nothing while EnChargement() is true.
    ExecuterEnChargement([&] { Afficher(); });
    return QString::number(FArticle.Id);
}

bool TxVueFicheArticle::SupprimerFiche()
{
    // The reason serves as both the test and the message: only an empty one lets the deletion go
    // on.
    const QString raison = TxArticles::RaisonNonSupprimable(FArticle.Id);
    if (!raison.isEmpty()) {
        Alerter(TxPhrase::DuProgramme(raison));
        return false;
    }
    TxArticles::Supprimer(FArticle.Id);
    return true;
}

QString TxVueFicheArticle::TitreFiche()
{
    // Reads the held record, so a code or label being typed appears in the title only after the
    // save.
    return FArticle.Existant ? FArticle.Code + QStringLiteral("  -  ") + FArticle.Libelle : Traduire("Nouvel article");
}

QString TxVueFicheArticle::SousTitreFiche()
{
    const QString nature = LibelleNature(FRivura.Nature);
    if (!nature.isEmpty())
        return nature;
    // No garage nature yet: the type's label, never its code.
    QString libelle;
    for (const TxCodeLibelle& t : TxReferences::TypesArticle())
        if (Rogner(t.Code).compare(Rogner(FArticle.TypeArticle), Qt::CaseInsensitive) == 0)
            libelle = Rogner(t.Libelle);
    // If no listed type matches, the label passed here is empty and LibelleTypeRivura gets only
    // the type to go by.
    return LibelleTypeRivura(FArticle.TypeArticle, libelle);
}

TxObjet TxVueFicheArticle::Designation() { return TxObjet::La(Traduire("fiche de l'article")); }

bool TxVueFicheArticle::BoutonAction(QString& libelle, int& glyphe, bool& actif)
{
    libelle = Traduire("Copier l'article");
    glyphe = GlypheCopier;
    actif = FArticle.Existant;
    return true;
}

void TxVueFicheArticle::ExecuterAction()
{
    // The same condition that enables the button is tested again here. The right is checked last,
    // so it is asked for only when a form can be opened. The copy is made from the stored article
    // by its id, so unsaved changes on this form are not in it.
    if (FArticle.Existant && SurOuvrirFiche && ExigerDroit(Cle(), dCreer))
        SurOuvrirFiche(Cle(), CleCopie(FArticle.Id), QStringLiteral("CATALOGUE.ARTICLES"));
}

// The stock movements of a stored, stocked article, as the list opens them.
bool TxVueFicheArticle::BoutonSecondaire(QString& libelle, int& glyphe, bool& actif)
{
    libelle = Traduire("Mouvements");
    glyphe = GlypheBasculer;
    // The type decides, not the stock box: an article whose stock management is off can still show
    // its movements.
    actif = FArticle.Existant && TypeStockable(FArticle.TypeArticle)
            && Autorise(QStringLiteral("STOCKS.MOUVEMENTS"), dVoir);
    return true;
}

void TxVueFicheArticle::ExecuterSecondaire()
{
    if (FArticle.Existant)
        OuvrirMouvementsArticle(FArticle.Id, true);
}

} // namespace zov
