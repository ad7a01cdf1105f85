/*
 * Turns the blocks that a script prints by name into pages of primitives, stacking them downwards
 * and breaking the page when the next block no longer fits. FY is the height already used on the
 * open page; FPage is null between pages, and the next block laid opens one through CommencerPage.
 * Open pairs (head blocks plus closing blocks) are kept from outermost to innermost, and their
 * closing blocks hold space at the bottom beside the page's footers. TerminerPage lays those
 * closing blocks and footers, stretches one block over the free space, then calls the page
 * callback. Terminer must come last, as it finishes the open page and empties the pairs.
 * Placements, page ends and warnings are also noted in the document's journal.
 */
#include "report/templates/MiseEnPage.h"

#include "report/language/Execution.h"
#include "report/language/Valeur.h"
#include "report/templates/AjustementZones.h"
#include "report/templates/PoseZones.h"

#include <cmath>
#include <utility>

namespace zov::report {

namespace {

// Tolerance for rounding in sums of heights and in comparisons of coordinates: with 20 left, a
// block of 20.005 still fits and one of 20.02 does not.
constexpr double CMarge = 0.01;

constexpr TxAttributBloc CAttributs[] = {abNonImprime, abSautAvant, abSautApres, abBasDePage, abVide};

TxAttributsBloc Plus(TxAttributsBloc a, TxAttributsBloc b)
{
    for (TxAttributBloc x : CAttributs)
        if (b.Contient(x))
            a.Ajouter(x);
    return a;
}

// The attributes of a that are absent from b; with Plus it lets a change be applied as removals
// followed by additions.
TxAttributsBloc Moins(TxAttributsBloc a, TxAttributsBloc b)
{
    for (TxAttributBloc x : CAttributs)
        if (b.Contient(x))
            a.Retirer(x);
    return a;
}

} // namespace

// Remembers the last eight text widths, since the same text is measured again when occurrences are
// counted and then laid. It holds a reference, so the wrapped measure must outlive it.
class TxMiseEnPage::TxMesureRetenue : public IxMesure {
public:
    explicit TxMesureRetenue(IxMesure& mesure) : FMesure(mesure) {}

    double LargeurTexte(const QString& texte, const TxStyle& style) override
    {
        // The cheap comparisons come first and the strings last. Each field that the key holds
        // must match, or a bold text would get the width of the plain one.
        for (const TxLargeur& l : FLargeurs)
            if (l.Taille == style.Taille && l.Gras == style.Gras && l.Italique == style.Italique
                && l.Souligne == style.Souligne && l.Texte.size() == texte.size() && l.Texte == texte
                && l.Police == style.Police)
                return l.Largeur;
        TxLargeur& l = FLargeurs[FSuivante];
        // The slots are reused in a circle: the ninth different text takes the place of the first.
        FSuivante = (FSuivante + 1) % CNombre;
        // The measure is called before the key is written, so if it throws, the slot still pairs
        // its old text with its old width.
        l.Largeur = FMesure.LargeurTexte(texte, style);
        l.Texte = texte;
        l.Police = style.Police;
        l.Taille = style.Taille;
        l.Gras = style.Gras;
        l.Italique = style.Italique;
        l.Souligne = style.Souligne;
        return l.Largeur;
    }

    double HauteurLigne(const TxStyle& style) override { return FMesure.HauteurLigne(style); }

private:
    struct TxLargeur {
        QString Texte;
        QString Police;
        // Marks an unused slot: no style of a real size matches it.
        double Taille = -1;
        bool Gras = false, Italique = false, Souligne = false;
        double Largeur = 0;
    };
    static constexpr int CNombre = 8;

    IxMesure& FMesure;
    TxLargeur FLargeurs[CNombre];
    int FSuivante = 0;
};

// ---------------------------------------------------------------- life

TxMiseEnPage::TxMiseEnPage(const TxModele* modele, PxMesure mesure) : FModele(modele), FMesure(std::move(mesure))
{
    if (!FModele)
        throw ExReport(QStringLiteral("Mise en page : aucun modèle"));
    if (!FMesure)
        throw ExReport(QStringLiteral("Mise en page : aucune mesure de texte"));
    FRetenue = std::make_unique<TxMesureRetenue>(*FMesure);
    FDocument = std::make_unique<TxDocumentRendu>();
    FDocument->LargeurPage = FModele->LargeurPage;
    FDocument->HauteurPage = FModele->HauteurPage;
    FDernierEval = EvaluationParDefaut;
    const auto& blocs = FModele->Blocs;
    // Runs parallel to the template's blocks: FEtats[Position(b)] is the state of b.
    FEtats.resize(qsizetype(blocs.size()));
    for (size_t i = 0; i < blocs.size(); ++i) {
        FPositions.insert(blocs[i].get(), int32_t(i));
        const QString cle = SansAccents(blocs[i]->Nom);
        // When two names fold to the same key, the first block in template order answers to it.
        if (!FIndexBlocs.contains(cle))
            FIndexBlocs.insert(cle, int32_t(i));
    }
}

TxMiseEnPage::~TxMiseEnPage() = default;

// ---------------------------------------------------------------- blocks and attributes

const TxBloc* TxMiseEnPage::BlocDuModele(const QString& nom) const
{
    // A script names its blocks the same way again and again: each spelling
    // is folded once.
    auto vu = FNomsVus.constFind(nom);
    if (vu == FNomsVus.constEnd()) {
        const auto i = FIndexBlocs.constFind(SansAccents(nom));
        // An unknown name is not cached; it is folded and looked up again at each request.
        if (i == FIndexBlocs.constEnd())
            return nullptr;
        vu = FNomsVus.insert(nom, *i);
    }
    return FModele->Blocs[size_t(*vu)].get();
}

const TxBloc* TxMiseEnPage::BlocNomme(const QString& nom) const
{
    const TxBloc* b = BlocDuModele(nom);
    if (!b)
        throw ExReport(QStringLiteral("Bloc inconnu : \"%1\"").arg(nom));
    return b;
}

// Template order of the block, or -1 for a block of another template. Callers index FEtats with
// the result, so only blocks of FModele may be given to them.
int32_t TxMiseEnPage::Position(const TxBloc* bloc) const
{
    return FPositions.value(bloc, -1);
}

// The lasting attributes, without the pending TEMP change. ModifBloc starts from these so that a
// temporary change is not made permanent by the next lasting one.
TxAttributsBloc TxMiseEnPage::AttributsDeBase(const TxBloc* bloc) const
{
    const TxEtatBloc& e = FEtats[Position(bloc)];
    return e.Modifie ? e.Attributs : bloc->Attributs;
}

TxAttributsBloc TxMiseEnPage::AttributsEffectifs(const TxBloc* bloc) const
{
    const TxEtatBloc& e = FEtats[Position(bloc)];
    TxAttributsBloc a = e.Modifie ? e.Attributs : bloc->Attributs;
    if (e.EnAttente)
        a = Plus(Moins(a, e.Temp.Retires), e.Temp.Ajoutes);
    return a;
}

// Reads the attributes for one printing and uses up the TEMP change. After "+C TEMP" the next
// printing of the block is skipped and the following one is normal. Call it once per printing;
// EstImprimable looks without consuming.
TxAttributsBloc TxMiseEnPage::PrendreAttributs(const TxBloc* bloc)
{
    const TxAttributsBloc a = AttributsEffectifs(bloc);
    TxEtatBloc& e = FEtats[Position(bloc)];
    e.EnAttente = false;
    e.Temp = {};
    return a;
}

bool TxMiseEnPage::EstImprimable(const TxBloc* bloc) const
{
    return bloc && !AttributsEffectifs(bloc).Contient(abNonImprime);
}

// Words are separated by spaces, tabs, commas, semicolons or a sign, and a sign holds until the
// next one: "+SAV B -C" adds SAV and B and removes C. Without a sign, words are added. The last
// mention of an attribute wins, so the two sets stay disjoint. TEMP ignores the sign and applies
// to the whole text wherever it stands.
void TxMiseEnPage::LireAttributsModif(const QString& texte, TxAttributsBloc& ajoutes, TxAttributsBloc& retires,
                                      bool& temporaire)
{
    bool ajout = true;
    QString mot;
    auto finirMot = [&] {
        if (mot.isEmpty())
            return;
        TxAttributBloc a;
        if (mot == QLatin1String("TEMP")) {
            temporaire = true;
            mot.clear();
            return;
        }
        if (mot == QLatin1String("C"))
            a = abNonImprime;
        else if (mot == QLatin1String("SAV"))
            a = abSautAvant;
        else if (mot == QLatin1String("SAP"))
            a = abSautApres;
        else if (mot == QLatin1String("B"))
            a = abBasDePage;
        else if (mot == QLatin1String("V"))
            a = abVide;
        else
            throw ExReport(QStringLiteral("ModifBloc : attribut inconnu \"%1\"").arg(mot));
        if (ajout) {
            ajoutes.Ajouter(a);
            retires.Retirer(a);
        } else {
            retires.Ajouter(a);
            ajoutes.Retirer(a);
        }
        mot.clear();
    };
    for (QChar c : texte) {
        if (c == u'\t' || c == u' ' || c == u',' || c == u';') {
            finirMot();
        } else if (c == u'+' || c == u'-') {
            finirMot();
            ajout = c == u'+';
        } else {
            mot += c >= u'a' && c <= u'z' ? QChar(c.unicode() - 32) : c;
        }
    }
    // The last word has no separator after it to finish it.
    finirMot();
}

void TxMiseEnPage::ModifBloc(const QString& nom, const QString& attributs)
{
    const TxBloc* b = BlocNomme(nom);
    TxAttributsBloc ajoutes, retires;
    bool temporaire = false;
    // Parsed before the block's state is touched: an unknown attribute throws and leaves the block
    // as it was.
    LireAttributsModif(attributs, ajoutes, retires, temporaire);
    TxEtatBloc& e = FEtats[Position(b)];
    if (temporaire) {
        // Temporary changes add up until the block is printed, and the later one wins: "+B TEMP"
        // then "-B TEMP" leaves B only among the removals.
        e.Temp.Ajoutes = Moins(Plus(e.Temp.Ajoutes, ajoutes), retires);
        e.Temp.Retires = Moins(Plus(e.Temp.Retires, retires), ajoutes);
        e.EnAttente = true;
        return;
    }
    // A pending TEMP change is neither merged nor dropped here; it still applies on top of the new
    // lasting attributes. The template itself is not modified.
    e.Attributs = Plus(Moins(AttributsDeBase(b), retires), ajoutes);
    e.Modifie = true;
}

// ---------------------------------------------------------------- top and bottom, space

void TxMiseEnPage::PageDef(const QString& haut, const QString& bas)
{
    PageDefs(QStringList{haut}, QStringList{bas});
}

// Defines the heads and footers from the next page on: the open page keeps the lists it copied
// when it began. Blank names are skipped, so an empty name defines nothing.
void TxMiseEnPage::PageDefs(const QStringList& hauts, const QStringList& bas)
{
    auto lire = [this](const QStringList& noms) {
        TxBlocs r;
        for (const QString& nom : noms) {
            const QString n = Rogner(nom);
            if (!n.isEmpty())
                r << BlocNomme(n);
        }
        return r;
    };
    // Both lists are resolved before either is stored; an unknown name throws and the previous
    // definition stays whole.
    TxBlocs h = lire(hauts);
    TxBlocs b = lire(bas);
    FHautsDef = std::move(h);
    FBasDef = std::move(b);
    FLignePageDef = FDocument->Journal().LigneCourante;
}

// Height to keep free below FY for the printable footers and for the closing blocks of pairs
// marked Reservee. Each block counts once, whatever its number of occurrences.
double TxMiseEnPage::HauteurReserveeBas() const
{
    double h = 0;
    for (const TxBloc* b : BasCourants())
        if (EstImprimable(b))
            h += b->Hauteur;
    for (const TxPaire& p : FPaires)
        if (p.Reservee)
            for (const TxBloc* f : p.Fins)
                if (EstImprimable(f))
                    h += f->Hauteur;
    return h;
}

// With a useful height of 250, FY at 180 and 25 reserved at the bottom, 45 is left. Between pages
// the answer is a forecast for the next page, which subtracts the heads and the pair heads that
// CommencerPage will lay.
double TxMiseEnPage::EspaceRestant() const
{
    if (FPage)
        return FModele->HauteurUtile() - FY - HauteurReserveeBas();
    double haut = 0;
    for (const TxBloc* b : FHautsDef)
        if (EstImprimable(b))
            haut += b->Hauteur;
    for (const TxPaire& p : FPaires)
        if (p.Reposer)
            for (const TxDebutPaire& d : p.Debuts)
                if (!d.Reserve && EstImprimable(d.Bloc))
                    haut += d.Bloc->Hauteur;
    return FModele->HauteurUtile() - haut - HauteurReserveeBas();
}

// Multiplies each height by the occurrences that the evaluation gives: a block of 5 with four
// occurrences needs 20. Nothing is printed and no TEMP change is consumed.
bool TxMiseEnPage::EspaceSuffisant(const QStringList& noms, const TxEvaluationZone& eval)
{
    double somme = 0;
    for (const QString& nom : noms) {
        const TxBloc* b = BlocNomme(nom);
        somme += b->Hauteur * NombreOccurrences(*b, eval, *FRetenue);
    }
    return somme <= EspaceRestant() + CMarge;
}

// Between pages, this is the number that CommencerPage will give the next one.
int32_t TxMiseEnPage::Page()
{
    return FPage ? FPage->Numero : FDocument->NbPages() + 1;
}

// ---------------------------------------------------------------- printing

void TxMiseEnPage::Imprimer(const QString& nom, const TxEvaluationZone& eval)
{
    ImprimerNomme(nom, eval, cePoseImprimer);
}

void TxMiseEnPage::ImprimerNomme(const QString& nom, const TxEvaluationZone& eval, TxCauseEvenement cause)
{
    const TxBloc* b = BlocNomme(nom);
    // Kept for the heads and footers, which are laid at page changes without an evaluation of
    // their own.
    if (eval)
        FDernierEval = eval;
    // A closing block printed by the script ends its pair, which prints it.
    const int32_t fin = PaireDeFin(b);
    // Tested before the attributes are taken, so that a TEMP change on a closing block is still
    // there when ImprimerFins prints it. Pairs nested inside this one close first.
    if (fin >= 0) {
        FermerPairesDepuis(fin, cePoseFinExplicite);
        return;
    }
    // Taken before any page break, since the break may lay this same block as a head or footer and
    // would use up its TEMP change. A block that is not printed returns here and closes no pair.
    const TxAttributsBloc a = PrendreAttributs(b);
    if (a.Contient(abNonImprime))
        return;
    const int32_t hors = PaireHorsCorps(b);
    if (hors >= 0)
        FermerPairesDepuis(hors, cePoseFinHorsCorps);
    TxRestaure<TxCauseEvenement> c(FCause, cause);
    TxRestaure<int32_t> l(FLigneAttente, 0);
    ImprimerSelonAttributs(b, a, eval);
}

void TxMiseEnPage::ImprimerSelonAttributs(const TxBloc* bloc, TxAttributsBloc attributs, const TxEvaluationZone& eval)
{
    if (attributs.Contient(abNonImprime))
        return;
    // Does nothing when no page is open, so a jump before the very first block leaves no blank
    // page.
    if (attributs.Contient(abSautAvant))
        TerminerPage(true, ceSautAvant, bloc);
    int32_t n = 1;
    // The zones are evaluated once for the whole block and n receives the number of occurrences.
    // Each occurrence is then tested for space separately, so a long block can run over several
    // pages.
    const TxLignes lignes = LignesDesZones(*bloc, eval, *FRetenue, FDocument.get(), n);
    const bool elastique = attributs.Contient(abBasDePage);
    for (int32_t i = 0; i < n; ++i)
        PoserAvecSaut(bloc, attributs, lignes, i, n, elastique);
    if (attributs.Contient(abSautApres))
        TerminerPage(true, ceSautApres, bloc);
}

void TxMiseEnPage::ImprimerBloc(const TxBloc* bloc, const TxEvaluationZone& eval)
{
    ImprimerSelonAttributs(bloc, PrendreAttributs(bloc), eval);
}

// Places one body occurrence, changing page first if needed: a block of 30 with 25 left goes to
// the next page. No test is made during an ejection, as TerminerPage would refuse to nest and
// CommencerPage would open a page in the middle of the ending one.
void TxMiseEnPage::PoserAvecSaut(const TxBloc* bloc, TxAttributsBloc attributs, const TxLignes& lignes, int32_t i,
                                 int32_t n, bool elastique)
{
    if (!FPage)
        CommencerPage();
    // The first body occurrence of a page is never tested: every loop ends.
    if (FEntamee && !FEnEjection && bloc->Hauteur > EspaceRestant() + CMarge) {
        TerminerPage(true, ceSautPagePleine, bloc);
        CommencerPage();
    }
    PoserOccurrence(bloc, attributs, lignes, i, n, elastique);
    // Set for body blocks only. Heads laid by CommencerPage do not count, so a block too tall for
    // the space under them is laid there rather than sent from page to page.
    FEntamee = true;
}

// For heads, footers and heads laid again: the occurrences stay on the current page, without a
// space test, and SAV and SAP have no effect.
void TxMiseEnPage::PoserOccurrences(const TxBloc* bloc, TxAttributsBloc attributs, const TxEvaluationZone& eval,
                                    bool elastique)
{
    int32_t n = 1;
    const TxLignes lignes = LignesDesZones(*bloc, eval, *FRetenue, FDocument.get(), n);
    for (int32_t i = 0; i < n; ++i)
        PoserOccurrence(bloc, attributs, lignes, i, n, elastique);
}

void TxMiseEnPage::PoserOccurrence(const TxBloc* bloc, TxAttributsBloc attributs, const TxLignes& lignes, int32_t i,
                                   int32_t n, bool elastique)
{
    if (!FPage)
        CommencerPage();
    // The block's primitives form one contiguous range of the page. EtirerPose relies on this
    // range to move or stretch them later.
    const int32_t premiere = int32_t(FPage->Primitives.size());
    TxAvertissements avertissements;
    PoserZones(*FPage, *FRetenue, *bloc, attributs, lignes, i, n, FModele->MargeGauche, FModele->MargeHaut + FY,
               avertissements);
    const int32_t nombre = int32_t(FPage->Primitives.size()) - premiere;
    // Noted before FY advances, because the event takes its top from FY.
    const int32_t evenement = NoterPose(bloc, i, n, premiere, nombre);
    FPoses.append({bloc, FY, bloc->Hauteur, elastique, premiere, nombre, evenement});
    if (!avertissements.isEmpty())
        NoterAvertissements(avertissements);
    FY += bloc->Hauteur;
}

// Keeps blocks together: the sum includes those marked Reserve, which are counted but not printed.
// With 12 left, a title of 10 and a reserved line of 5 need 15, so the title moves to the next
// page instead of standing alone at the bottom. An unknown name throws before anything is printed.
void TxMiseEnPage::ImprimerGroupe(const QVector<TxBlocDemande>& blocs, const TxEvaluationZone& eval)
{
    double somme = 0;
    const TxBloc* premier = nullptr;
    for (const TxBlocDemande& d : blocs) {
        const TxBloc* b = BlocNomme(d.Nom);
        if (!premier)
            premier = b;
        somme += b->Hauteur;
    }
    if (FPage && FEntamee && somme > EspaceRestant() + CMarge)
        TerminerPage(true, ceSautPagePleine, premier);
    for (const TxBlocDemande& d : blocs)
        if (!d.Reserve)
            ImprimerNomme(d.Nom, eval, cePoseGroupe);
}

// ---------------------------------------------------------------- pages

void TxMiseEnPage::CommencerPage()
{
    // A page usually holds about as much as the one before.
    const qsizetype avant = FDocument->Pages.empty() ? 0 : FDocument->Pages.back()->Primitives.size();
    FDocument->Pages.push_back(std::make_unique<TxPageRendue>(FDocument->NbPages() + 1));
    // FPage must be set before the heads are laid, or PoserOccurrence would start another page.
    // The page is held by its own pointer, so the address stays good when the list grows.
    FPage = FDocument->Pages.back().get();
    FPage->Primitives.reserve(avant);
    FY = 0;
    FEntamee = false;
    FPoses.clear();
    // Copied so that a PageDef made while this page is open changes the following pages only.
    FHautsPage = FHautsDef;
    FBasPage = FBasDef;
    FLignePageDefPage = FLignePageDef;

    // Both are saved with their current values and then changed below; a page often begins in the
    // middle of another printing, whose cause must come back afterwards.
    TxRestaure<TxCauseEvenement> c(FCause, FCause);
    TxRestaure<int32_t> l(FLigneAttente, FLigneAttente);
    FCause = cePoseHautPage;
    FLigneAttente = FLignePageDefPage;
    for (const TxBloc* b : FHautsPage) {
        const TxAttributsBloc a = PrendreAttributs(b);
        if (!a.Contient(abNonImprime))
            PoserOccurrences(b, a, FDernierEval, a.Contient(abBasDePage));
    }
    FCause = cePoseRepose;
    for (qsizetype k = 0; k < FPaires.size(); ++k) {
        if (!FPaires[k].Reposer)
            continue;
        FPaires[k].Reposer = false;
        // Lets ImprimerPaires recognise that the same pair, asked again on this page, already has
        // its heads.
        FPaires[k].PageReposee = FPage->Numero;
        FLigneAttente = FPaires[k].LigneAttente;
        const QVector<TxDebutPaire> debuts = FPaires[k].Debuts;
        const TxEvaluationZone eval = FPaires[k].Eval;
        for (const TxDebutPaire& d : debuts) {
            if (d.Reserve)
                continue;
            const TxAttributsBloc a = PrendreAttributs(d.Bloc);
            if (!a.Contient(abNonImprime))
                PoserOccurrences(d.Bloc, a, eval, a.Contient(abBasDePage));
        }
    }
}

// Ends the open page; without one, or when already ending one, it does nothing. With enchainer one
// pair is carried over to the next page, otherwise the pairs are closed for good. Closing blocks
// come before footers, and the stretch comes last because it needs the final FY.
void TxMiseEnPage::TerminerPage(bool enchainer, TxCauseEvenement cause, const TxBloc* bloc)
{
    if (!FPage || FEnEjection)
        return;
    {
        // While this is set, a jump attribute on a closing block cannot end the page a second
        // time.
        TxRestaure<bool> ejection(FEnEjection, true);
        TxRestaure<TxCauseEvenement> c(FCause, FCause);
        TxRestaure<int32_t> l(FLigneAttente, FLigneAttente);
        if (enchainer) {
            // One pair is carried: its closing blocks end this page, its heads
            // start the next.
            const int32_t i = PaireSurPage();
            if (i >= 0) {
                // Its closing blocks are being laid now, so their height must not be counted both
                // in FY and as reserved space.
                FPaires[i].Reservee = false;
                FCause = cePoseFinEjection;
                const TxPaire paire = FPaires[i];
                ImprimerFins(paire);
                FPaires[i].Reservee = true;
                FPaires[i].Reposer = true;
            }
        } else {
            FermerPairesDepuis(0, cause == ceFinScript ? cePoseFinScript : cePoseFinEjectePage);
        }
        FCause = cePoseBasPage;
        FLigneAttente = FLignePageDefPage;
        const TxBlocs bas = FBasPage;
        for (const TxBloc* b : bas) {
            const TxAttributsBloc a = PrendreAttributs(b);
            // Footers are elastic whatever their attributes: if no earlier block is, the first
            // footer takes the free space and its content goes down to the bottom of the page.
            if (!a.Contient(abNonImprime))
                PoserOccurrences(b, a, FDernierEval, true);
        }
    }
    // Only the first elastic block is stretched. With a useful height of 250 and FY at 180, it
    // grows by 70 and the blocks after it move down by 70. An overfull page gives a negative value
    // and is left as it is.
    const double libre = FModele->HauteurUtile() - FY;
    if (libre > CMarge)
        for (qsizetype k = 0; k < FPoses.size(); ++k)
            if (FPoses[k].Elastique) {
                EtirerPose(k, libre);
                break;
            }
    // Must come before FPage is cleared, since the event reads its number.
    NoterFinDePage(cause, bloc);
    const int32_t numero = FPage->Numero;
    FPage = nullptr;
    FY = 0;
    FEntamee = false;
    FPoses.clear();
    // Called once the page state is reset: if the callback answers false, the exception leaves no
    // page open and the finished page stays in the document.
    if (RappelPage && !RappelPage(*FDocument, numero))
        throw ExArretMiseEnPage(QStringLiteral("Mise en page arrêtée par le rappel de page"));
}

// Gives d more height to one placed block. What starts at its top edge and is open or vertical
// gets longer; the rest of its content moves down by d, as do the blocks after it and their
// journal events.
void TxMiseEnPage::EtirerPose(qsizetype k, double d)
{
    TxBlocPose& pose = FPoses[k];
    QVector<TxPrimitive>& prims = FPage->Primitives;
    const double haut = FModele->MargeHaut + pose.YHaut;
    bool marque = false;
    TxPrimitive interieur;
    auto memeRectangle = [](const TxPrimitive& a, const TxPrimitive& b) {
        return std::abs(a.X - b.X) < CMarge && std::abs(a.Y - b.Y) < CMarge && std::abs(a.Largeur - b.Largeur) < CMarge
               && std::abs(a.Hauteur - b.Hauteur) < CMarge;
    };
    for (int32_t i = pose.Premiere; i < pose.Premiere + pose.Nombre; ++i) {
        TxPrimitive& p = prims[i];
        if (p.Sorte == spTrait && std::abs(p.X - p.X2) < CMarge && std::abs(std::min(p.Y, p.Y2) - haut) <= CMarge) {
            // A vertical rule from the block's top reaches the page bottom.
            (p.Y2 >= p.Y ? p.Y2 : p.Y) += d;
            marque = false;
        } else if (p.Sorte == spRectangle && p.Ouvert.Contient(bcHaut) && std::abs(p.Y - haut) <= CMarge) {
            // A frame open at the top grows, and its inner frame with it.
            marque = CadreInterieur(p, interieur);
            // The inner frame was computed from the size before this growth, because the primitive
            // it is compared with still has its old size.
            p.Hauteur += d;
        } else {
            // The inner frame is recognised only as the primitive right after its outer frame; any
            // other primitive clears the mark.
            if (marque && p.Sorte == spRectangle && memeRectangle(p, interieur)) {
                p.Hauteur += d;
            } else {
                p.Y += d;
                p.Y2 += d;
            }
            marque = false;
        }
    }
    TxJournalExecution& j = FDocument->Journal();
    pose.Hauteur += d;
    // Negative when the journal was inactive at the placement; there is then no event to adjust.
    if (pose.Evenement >= 0) {
        TxEvenement e = j.Evenements(pose.Evenement);
        e.Hauteur += d;
        j.Modifier(pose.Evenement, e);
    }
    for (qsizetype m = k + 1; m < FPoses.size(); ++m) {
        TxBlocPose& suivante = FPoses[m];
        for (int32_t i = suivante.Premiere; i < suivante.Premiere + suivante.Nombre; ++i) {
            prims[i].Y += d;
            prims[i].Y2 += d;
        }
        suivante.YHaut += d;
        if (suivante.Evenement >= 0) {
            TxEvenement e = j.Evenements(suivante.Evenement);
            e.Y += d;
            j.Modifier(suivante.Evenement, e);
        }
    }
    FY += d;
}

// Ends the page and closes the pairs. Between pages it adds no blank page: it only forgets the
// pairs waiting to be laid again, whose closing blocks are already on the previous page.
void TxMiseEnPage::EjectePage()
{
    if (FPage) {
        TerminerPage(false, ceSautEjectePage, nullptr);
        return;
    }
    for (qsizetype i = FPaires.size() - 1; i >= 0; --i)
        if (FPaires[i].Reposer)
            FPaires.removeAt(i);
}

void TxMiseEnPage::Terminer()
{
    // Empties the pairs on every exit, including when the page callback stops the layout by an
    // exception.
    struct TxVidage {
        QVector<TxPaire>& Paires;
        ~TxVidage() { Paires.clear(); }
    } vidage{FPaires};
    TerminerPage(false, ceFinScript, nullptr);
}

// ---------------------------------------------------------------- pairs

void TxMiseEnPage::ImprimerPaire(const QString& debut, const QString& fin, const TxEvaluationZone& eval)
{
    ImprimerPaires({TxBlocDemande{debut, false}}, QStringList{fin}, eval, eval, false);
}

void TxMiseEnPage::FermerPaires()
{
    FermerPairesDepuis(0, cePoseFinLignes);
}

int32_t TxMiseEnPage::PaireDeFin(const TxBloc* bloc) const
{
    for (qsizetype i = 0; i < FPaires.size(); ++i)
        if (FPaires[i].Fins.contains(bloc))
            return int32_t(i);
    return -1;
}

// The lowest index is the outermost pair concerned; closing from there also closes those nested in
// it.
int32_t TxMiseEnPage::PremierePaireDeFin(const TxBlocs& blocs) const
{
    int32_t r = -1;
    for (const TxBloc* b : blocs) {
        const int32_t i = PaireDeFin(b);
        if (i >= 0 && (r < 0 || i < r))
            r = i;
    }
    return r;
}

// Finds the outermost pair whose body does not hold the block. A pair spanning positions 3 to 7
// has the body 4 to 6: printing the block at 5 keeps it open, printing the one at 9, or the head
// at 3, ends it.
int32_t TxMiseEnPage::PaireHorsCorps(const TxBloc* bloc) const
{
    const int32_t p = Position(bloc);
    for (qsizetype i = 0; i < FPaires.size(); ++i)
        if (!(FPaires[i].CorpsDe < p && p < FPaires[i].CorpsA))
            return int32_t(i);
    return -1;
}

// The pair carried over a page break: the first one asked with surPage, otherwise the outermost,
// or -1 when none is open.
int32_t TxMiseEnPage::PaireSurPage() const
{
    for (qsizetype i = 0; i < FPaires.size(); ++i)
        if (FPaires[i].SurPage)
            return int32_t(i);
    return FPaires.isEmpty() ? -1 : 0;
}

bool TxMiseEnPage::MemesDebuts(const TxPaire& paire, const QVector<TxDebutPaire>& debuts)
{
    if (paire.Debuts.size() != debuts.size())
        return false;
    for (qsizetype i = 0; i < debuts.size(); ++i)
        if (paire.Debuts[i].Bloc != debuts[i].Bloc || paire.Debuts[i].Reserve != debuts[i].Reserve)
            return false;
    return true;
}

void TxMiseEnPage::ImprimerFins(const TxPaire& paire)
{
    // This may refer into paire itself, so callers pass a copy rather than an element of FPaires,
    // which can change during the printing.
    const TxEvaluationZone& eval = paire.EvalFin ? paire.EvalFin : paire.Eval;
    TxRestaure<int32_t> l(FLigneAttente, FLigneAttente);
    for (const TxBloc* f : paire.Fins) {
        FLigneAttente = paire.LigneAttente;
        ImprimerBloc(f, eval);
    }
}

void TxMiseEnPage::FermerPaire(qsizetype i)
{
    // Removed from the list before its closing blocks are printed: the space reserved for them
    // becomes free for them, and a page break on the way cannot carry this pair.
    const TxPaire paire = FPaires.takeAt(i);
    ImprimerFins(paire);
}

void TxMiseEnPage::FermerPairesDepuis(qsizetype a, TxCauseEvenement cause)
{
    // A pair waiting to be laid again printed its closing blocks already.
    for (qsizetype i = FPaires.size() - 1; i >= a; --i)
        if (FPaires[i].Reposer)
            FPaires.removeAt(i);
    TxRestaure<TxCauseEvenement> c(FCause, cause);
    // Innermost first: with three pairs and a at 1, the third closes, then the second, and the
    // first stays open.
    while (FPaires.size() > a)
        FermerPaire(FPaires.size() - 1);
}

void TxMiseEnPage::ReprendrePaire(qsizetype a, const TxEvaluationZone& eval, const TxEvaluationZone& evalFin,
                                  bool surPage)
{
    TxPaire& p = FPaires[a];
    // Forgets the page, so the resumption serves once: the same request made again on this page is
    // a group break.
    p.PageReposee = 0;
    p.SurPage = p.SurPage || surPage;
    if (eval)
        p.Eval = eval;
    if (evalFin)
        p.EvalFin = evalFin;
    p.LigneAttente = FDocument->Journal().LigneCourante;
}

// Opens a pair: prints its heads and keeps its closing blocks for later. Unknown heads throw,
// while unknown closing names are ignored; if none is known, the heads are printed as a simple
// group. A request for a pair just carried over a page only renews its evaluations.
void TxMiseEnPage::ImprimerPaires(const QVector<TxBlocDemande>& debuts, const QStringList& fins,
                                  const TxEvaluationZone& eval, const TxEvaluationZone& evalFin, bool surPage)
{
    QVector<TxDebutPaire> tetes;
    for (const TxBlocDemande& d : debuts)
        tetes.append({BlocNomme(d.Nom), d.Reserve});
    TxBlocs blocsFin;
    for (const QString& f : fins)
        if (const TxBloc* b = BlocDuModele(f))
            blocsFin << b;
    if (blocsFin.isEmpty()) {
        ImprimerGroupe(debuts, eval);
        return;
    }
    if (eval)
        FDernierEval = eval;
    const int32_t a = PremierePaireDeFin(blocsFin);
    // The same pair asked again on the page where its heads were laid again
    // goes on: nothing is printed.
    if (a >= 0 && FPage && FPaires[a].PageReposee == FPage->Numero && MemesDebuts(FPaires[a], tetes)) {
        ReprendrePaire(a, eval, evalFin, surPage);
        return;
    }
    QVector<TxAttributsBloc> attributs;
    const TxBloc* premierSaut = nullptr;
    for (const TxDebutPaire& t : tetes) {
        // Taken before the page break below, which may lay the same heads again and use up their
        // TEMP changes. Reserved heads are not printed, so theirs are left pending.
        TxAttributsBloc at = t.Reserve ? TxAttributsBloc() : PrendreAttributs(t.Bloc);
        if (!t.Reserve && !at.Contient(abNonImprime) && at.Contient(abSautAvant)) {
            // The jumps of the heads are merged into one made before the first head; left in
            // place, each would send its own head to a new page.
            at.Retirer(abSautAvant);
            if (!premierSaut)
                premierSaut = t.Bloc;
        }
        attributs << at;
    }
    if (premierSaut)
        TerminerPage(true, ceSautAvant, premierSaut);
    // The jump has just carried this same pair over. The next page will lay its heads, so printing
    // them here would show them twice.
    if (a >= 0 && !FPage && FPaires[a].Reposer && MemesDebuts(FPaires[a], tetes)) {
        ReprendrePaire(a, eval, evalFin, surPage);
        return;
    }
    // A new pair that reuses a closing block is a group break.
    if (a >= 0)
        FermerPairesDepuis(a, cePoseFinRupture);
    // Reserved heads count too, which keeps the printed ones with the block expected after them.
    double somme = 0;
    for (const TxDebutPaire& t : tetes)
        somme += t.Bloc->Hauteur;
    if (FPage && FEntamee && somme > EspaceRestant() + CMarge)
        TerminerPage(true, ceSautPagePleine, tetes.isEmpty() ? nullptr : tetes[0].Bloc);
    {
        TxRestaure<TxCauseEvenement> c(FCause, cePoseDebutPaire);
        TxRestaure<int32_t> l(FLigneAttente, 0);
        for (qsizetype i = 0; i < tetes.size(); ++i)
            if (!tetes[i].Reserve)
                ImprimerSelonAttributs(tetes[i].Bloc, attributs[i], eval);
    }
    // Registered only once its heads are laid: a page break among them neither prints the closing
    // blocks nor repeats the heads.
    TxPaire p;
    p.Debuts = tetes;
    p.Fins = blocsFin;
    p.Eval = eval;
    p.EvalFin = evalFin;
    p.SurPage = surPage;
    p.Reservee = true;
    p.LigneAttente = FDocument->Journal().LigneCourante;
    p.CorpsDe = p.CorpsA = -1;
    // Widens the span to the lowest and highest positions of heads and closing blocks: heads at 2
    // and 3 with a closing block at 8 give 2 to 8.
    auto etendre = [&p, this](const TxBloc* b) {
        const int32_t pos = Position(b);
        if (p.CorpsDe < 0 || pos < p.CorpsDe)
            p.CorpsDe = pos;
        if (pos > p.CorpsA)
            p.CorpsA = pos;
    };
    for (const TxDebutPaire& t : tetes)
        etendre(t.Bloc);
    for (const TxBloc* f : blocsFin)
        etendre(f);
    // The list stays sorted by start position, on which nesting and closing from an index depend.
    // Between pairs starting at 1 and 6, one starting at 4 takes the middle; at an equal start the
    // newer goes after.
    qsizetype place = FPaires.size();
    for (qsizetype i = 0; i < FPaires.size(); ++i)
        if (FPaires[i].CorpsDe > p.CorpsDe) {
            place = i;
            break;
        }
    FPaires.insert(place, p);
}

// ---------------------------------------------------------------- journal

int32_t TxMiseEnPage::NoterPose(const TxBloc* bloc, int32_t i, int32_t n, int32_t premiere, int32_t nombre)
{
    TxJournalExecution& j = FDocument->Journal();
    if (!j.Actif)
        return -1;
    TxEvenement e;
    e.Sorte = sePose;
    e.Cause = FCause;
    e.Page = FPage->Numero;
    e.Bloc = bloc->Nom;
    e.X = FModele->MargeGauche;
    e.Y = FModele->MargeHaut + FY;
    e.Largeur = FModele->LargeurUtile();
    e.Hauteur = bloc->Hauteur;
    e.Ligne = j.LigneCourante;
    e.LigneAttente = FLigneAttente;
    e.Occurrence = i + 1;
    e.Occurrences = n;
    e.PremierePrimitive = premiere;
    e.NbPrimitives = nombre;
    if (j.ReleveGlobales)
        e.Globales = j.ReleveGlobales();
    return j.Ajouter(e);
}

void TxMiseEnPage::NoterFinDePage(TxCauseEvenement cause, const TxBloc* bloc)
{
    TxJournalExecution& j = FDocument->Journal();
    if (!j.Actif)
        return;
    TxEvenement e;
    e.Sorte = seFinDePage;
    e.Cause = cause;
    e.Page = FPage->Numero;
    // No block is named when the page ends by EjectePage or at the end of the script.
    if (bloc)
        e.Bloc = bloc->Nom;
    e.Ligne = j.LigneCourante;
    j.Ajouter(e);
}

void TxMiseEnPage::NoterAvertissements(const TxAvertissements& avertissements)
{
    TxJournalExecution& j = FDocument->Journal();
    for (const TxAvertissement& a : avertissements) {
        if (FAvertisCodes.contains(a.Code))
            continue;
        // Remembered even when the journal is inactive, so each warning code is handled once per
        // layout, however many blocks raise it.
        FAvertisCodes.insert(a.Code);
        if (!j.Actif)
            continue;
        TxEvenement e;
        e.Sorte = seMessage;
        e.Cause = ceAvertissement;
        e.Page = Page();
        e.Ligne = j.LigneCourante;
        e.Texte = a.Message;
        j.Ajouter(e);
    }
}

} // namespace zov::report
