// Whole lines rather than cells: several articles placed from the chooser,
// a label proposal placed as an article, the vehicle sections kept in order
// when lines or vehicles change, the title rows protected, and the payer of
// a vehicle's warranty proposed.
#include "ui/editor/Editeur.h"
#include "ui/editor/BandeVehicules.h"
#include "ui/editor/CrochetsAtelier.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "data/documents/Sections.h"
#include "data/reference/ListesChoix.h"
#include "data/vehicles/Vehicules.h"
#include "ui/forms/Feuille.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"

namespace zov {

namespace {

// Places articles on whole rows and keeps the vehicle title rows in step with the document's
// vehicles. The chooser and a label proposal both end in PoserUnArticle, which settles replacement
// or insertion before the article is written. When rows change, DemanderSections queues a pass for
// later; when the vehicles change, RangerSections runs at once. The same rows live in
// FPiece.Lignes and in the sheet FeLignes, so the sheet is read back before sections are
// rearranged and rewritten when they moved.
constexpr int MaxArticlesDUnCoup = 50;

bool EstGamme(const TxLigneVente& l) { return l.TypeArticle.compare(QLatin1String("GAMME"), Qt::CaseInsensitive) == 0; }

} // namespace

// ----- Articles from the chooser or a proposal

void TxVueFicheDevis::RechercherArticles(int ligne, int colonne, const QString& texte)
{
    if (!FPiece.Modifiable() || (colonne != clRef && colonne != clLib))
        return;
    CompleterLignes();
    if (ligne < 0 || ligne >= FPiece.Lignes.size())
        return;
    QString code, libelle;
    // Text from the reference column searches by code. Text from the label column is used only
    // while the row has no article; otherwise both criteria stay empty and the chooser opens
    // unfiltered.
    if (colonne == clRef)
        code = Rogner(texte);
    else if (FPiece.Lignes[ligne].IdArticle <= 0)
        libelle = Rogner(texte);
    if (!SurChoisirArticles) {
        ActionABrancher(Traduire("Choisir un ou plusieurs articles"), true);
        return;
    }
    QVector<int32_t> ids;
    if (SurChoisirArticles(code, libelle, ids))
        PoserArticlesChoisis(ligne, ids);
}

void TxVueFicheDevis::PoserArticlesChoisis(int ligne, const QVector<int32_t>& ids)
{
    // The first article goes on the requested row, the following ones under the rows of the
    // article before. If id 10 placed on row 4 spreads down to row 6, the row for the next id is
    // inserted at 7.
    if (ids.isEmpty())
        return;
    const int premiere = PoserUnArticle(ligne, ids.first());
    // A cancelled or failed first article abandons the rest of the selection too.
    if (premiere < 0)
        return;
    int k = premiere, poses = 1;
    bool coupe = false;
    for (int i = 1; i < ids.size(); ++i) {
        // The first article is already counted, and refused ones are not. With 60 ids that all
        // succeed, the loop stops before the 51st.
        if (poses >= MaxArticlesDUnCoup) {
            coupe = true;
            break;
        }
        k = FinDesLignesArticle(k);
        InsererRangee(k + 1);
        if (PoserUnArticle(k + 1, ids[i]) < 0) {
            // The row inserted for a refused article is taken out again; k still points at the end
            // of the previous article, so the next id gets the same place.
            SupprimerRangees(k + 1, k + 1);
        } else {
            ++k;
            ++poses;
        }
    }
    Recalculer();
    MajEtatControles();
    MarquerModifiee();
    PlacerCurseur(premiere, clQte);
    // Said once the cursor moved, so that nothing wipes it.
    if (coupe)
        FeLignes->Dire(Format(Traduire("%d articles au plus d'un coup : les suivants ne sont pas posés."),
                              {MaxArticlesDUnCoup}),
                       true);
}

int TxVueFicheDevis::FinDesLignesArticle(int ligne) const
{
    int fin = FinDeBloc(ligne);
    if (ligne < 0 || ligne >= FPiece.Lignes.size())
        return fin;
    const int32_t article = FPiece.Lignes[ligne].IdArticle;
    // Goes on over the following blocks as long as they start with the same article: rows 3, 4 and
    // 5 on article 12, each its own block, give 5. An id below 1 never extends, so rows without an
    // article are not run together.
    while (article >= 1 && fin + 1 < FPiece.Lignes.size() && fin + 1 < FeLignes->NbLignes()
           && FPiece.Lignes[fin + 1].IdArticle == article)
        fin = FinDeBloc(fin + 1);
    return fin;
}

int TxVueFicheDevis::PoserUnArticle(int ligne, int32_t id)
{
    CompleterLignes();
    if (ligne < 0 || ligne >= FPiece.Lignes.size() || id <= 0)
        return -1;
    // The same article again counts as a success without refilling the row, which keeps what was
    // typed there.
    if (FPiece.Lignes[ligne].IdArticle == id) {
        PlacerCurseur(ligne, clQte);
        return ligne;
    }
    if (LigneARemplacer(FPiece.Lignes[ligne])) {
        const int choix = DemanderRemplacement(ligne, id);
        // Answer 2 gives up, 1 keeps the row and places the article on a new one below, and the
        // remaining case overwrites the row. The returned index can therefore be ligne + 1.
        if (choix == 2)
            return -1;
        if (choix == 1) {
            InsererRangee(ligne + 1);
            ++ligne;
        }
    }
    QString erreur;
    if (!PoserArticle(ligne, id, erreur)) {
        if (!erreur.isEmpty())
            FeLignes->Dire(erreur, true);
        return -1;
    }
    // Tested once PoserArticle has run, on the line as placed. A GAMME article is handed to
    // ChoisirCombinaisons and skips the refresh of the other branch.
    if (EstGamme(FPiece.Lignes[ligne])) {
        ChoisirCombinaisons(ligne, id);
    } else {
        FeLignes->Dire(AlertePrixLigne(ligne), false);
        Recalculer();
        MajEtatControles();
        MarquerModifiee();
        PlacerCurseur(ligne, clQte);
    }
    return ligne;
}

void TxVueFicheDevis::PropositionChoisie(int ligne, int colonne, const TxCodeLibelle& proposition)
{
    if (!FPiece.Modifiable() || colonne != clLib || proposition.Donnee <= 0)
        return;
    CompleterLignes();
    if (ligne >= 0 && ligne < FPiece.Lignes.size())
        PoserUnArticle(ligne, int32_t(proposition.Donnee));
}

// ----- Vehicle sections

void TxVueFicheDevis::LignesChangees()
{
    if (EnChargement())
        return;
    // The places are noted before LireFeuille, while FPiece.Lignes still describes the rows as
    // they stood before the change.
    const QVector<TxPlaceSection> places = PlacesSections(FPiece.Lignes);
    LireFeuille();
    Recalculer();
    MajEtatControles();
    DemanderSections(places);
}

void TxVueFicheDevis::RangerSections(const QVector<TxPlaceSection>& places, bool lire)
{
    if (EnChargement() || FPiece.EstAchat() || !BandeVehiculesMontree())
        return;
    FPiece.Vehicules = VehiculesDeLaBande();
    bool avecSection = false;
    for (const TxLigneVente& l : FPiece.Lignes)
        if (!l.SectionVehicule.isEmpty()) {
            avecSection = true;
            break;
        }
    // Too few vehicles and no title row leaves nothing to arrange. A title row that is still there
    // lets the pass go on, so that sections can be undone once the vehicles fall under the
    // threshold.
    if (FPiece.Vehicules.size() < SeuilSections() && !avecSection) {
        FeLignes->Rafraichir();
        return;
    }
    if (lire)
        LireFeuille();
    const int32_t r = FPiece.RangerSections(places);
    // Result 1 rewrites the title cells in place, result 2 refills the whole sheet and recomputes;
    // another value only repaints.
    if (r == 1) {
        for (int i = 0; i < FPiece.Lignes.size() && i < FeLignes->NbLignes(); ++i) {
            if (FPiece.Lignes[i].SectionVehicule.isEmpty())
                continue;
            FeLignes->PoserCellule(i, clLib, FPiece.Lignes[i].Libelle);
            FeLignes->PoserRtf(i, QString());
            // The token has to follow the new title, because TitreVehiculeDeLigne reads it from
            // FJetons and not from FPiece.
            RafraichirJeton(i);
        }
    } else if (r == 2) {
        RemplirFeuille();
        Recalculer();
        MajEtatControles();
    }
    FeLignes->Rafraichir();
}

void TxVueFicheDevis::DemanderSections(const QVector<TxPlaceSection>& places)
{
    if (EnChargement() || FPiece.EstAchat() || FSectionsDemandees || !BandeVehiculesMontree())
        return;
    FPiece.Vehicules = VehiculesDeLaBande();
    if (!FPiece.SectionsADefaire())
        return;
    // One pass at most is waiting: further requests return above, so the places kept are those of
    // the first one. The queued call runs from the event loop, after the current sheet change has
    // unwound.
    FPlacesSections = places;
    FSectionsDemandees = true;
    QMetaObject::invokeMethod(this, [this] { SectionsDemandees(); }, Qt::QueuedConnection);
}

void TxVueFicheDevis::SectionsDemandees()
{
    // Flag and places are released before the pass runs, so a request made during it can queue
    // another.
    FSectionsDemandees = false;
    const QVector<TxPlaceSection> places = FPlacesSections;
    FPlacesSections.clear();
    RangerSections(places, true);
}

bool TxVueFicheDevis::TitreVehiculeDeLigne(int ligne, QString& titre) const
{
    titre.clear();
    if (FPiece.EstAchat() || ligne < 0 || ligne >= FeLignes->NbLignes())
        return false;
    const auto it = FJetons.constFind(FeLignes->Lignes(ligne).Donnee);
    if (it == FJetons.constEnd() || it->SectionVehicule.isEmpty())
        return false;
    titre = it->Libelle;
    return true;
}

bool TxVueFicheDevis::LigneProtegee(int ligne, QString& message)
{
    QString titre;
    if (!TitreVehiculeDeLigne(ligne, titre))
        return false;
    message = Traduire("Le titre d'un véhicule ne se supprime pas et ne se modifie pas : pour l'enlever, retirez le "
                       "véhicule dans l'en-tête du document.");
    return true;
}

bool TxVueFicheDevis::MasquageRefuse(int ligne, QString& message)
{
    if (ligne < 0 || ligne >= FPiece.Lignes.size())
        return false;
    // The hiding is tried on a copy of the document: if the line would print all the same, the
    // request is refused with a reason, and FPiece is not touched.
    TxPieceVente p = FPiece;
    p.Lignes[ligne].NonImprimable = true;
    if (!TxPiecesVente::LigneImprimee(p, ligne))
        return false;
    message = Format(Traduire("La ligne « %s » compte dans le total : elle s'imprime toujours, comme la facture "
                              "électronique la transmet. Seules les lignes sans montant (textes, sous-totaux, options non "
                              "comprises) se cachent à l'impression."),
                     {TxPiecesVente::LibelleLigne(p.Lignes[ligne])});
    return true;
}

// ----- The document's vehicles changed

void TxVueFicheDevis::VehiculesModifies()
{
    MarquerModifiee();
    // Sections come first because they can add or remove rows; completion and totals then work on
    // the final rows, and the payer question comes last.
    RangerSections({}, true);
    if (!EnChargement()) {
        CompleterLignes();
        Recalculer();
        ProposerPayeurDeGarantie();
    }
}

void TxVueFicheDevis::PoserVehiculesDocument(const QVector<TxVehiculeDePiece>& vehicules)
{
    FBandeVehicules->Montrer(vehicules, FPiece.IdTiers, FPiece.Travaux);
    // Read back from the strip, so the document holds what the strip shows rather than the raw
    // argument.
    FPiece.Vehicules = FBandeVehicules->Lire();
    VehiculesModifies();
}

bool TxVueFicheDevis::VehiculesModifiables() const { return PieceModifiable(); }

void TxVueFicheDevis::CleVehiculeRenommee(const QString& ancienne, const QString& nouvelle)
{
    if (EnChargement() || FPiece.EstAchat())
        return;
    LireFeuille();
    RenommerSection(FPiece.Lignes, ancienne, nouvelle);
    // Ordinary lines have an empty section key, so going on with an empty new key would refresh
    // all of them.
    if (nouvelle.isEmpty())
        return;
    for (int i = 0; i < FPiece.Lignes.size(); ++i)
        if (FPiece.Lignes[i].SectionVehicule == nouvelle)
            RafraichirJeton(i);
}

void TxVueFicheDevis::ProposerPayeurDeGarantie()
{
    if (FPiece.EstAchat() || EnChargement() || !BandeVehiculesMontree())
        return;
    const QVector<TxVehiculeDePiece> vehicules = VehiculesDeLaBande();
    int32_t vu = 0, km = 0;
    if (!vehicules.isEmpty() && !vehicules.first().DePassage()) {
        vu = vehicules.first().IdVehicule;
        km = vehicules.first().Kilometrage;
    }
    // The question is tied to the first vehicle and not repeated while it stays the same. Vehicle
    // 7 removed then put back goes 7, 0, 7 and is considered again; a vehicle DePassage counts as
    // 0.
    if (vu == FPayeurGarantieVu)
        return;
    // Noted before the other checks, so a refusal or a failed reading is not followed by the same
    // question at the next change.
    FPayeurGarantieVu = vu;
    if (vu == 0 || !FPiece.Modifiable() || Consultation() || !TxPreferences::PayeurDeGarantiePropose())
        return;
    QString garantie;
    int32_t payeur = 0;
    try {
        payeur = TxVehicules::PayeurGarantie(vu, DtDate->Valeur(), km, garantie);
    } catch (const std::exception&) {
        return; // an unreadable warranty proposes nothing
    }
    // Nothing to ask when the answer would change nothing: with customer 12 and no separate payer,
    // a warranty paid by 12 stops here.
    if (payeur <= 0 || payeur == FPiece.IdTiersPayeur || (FPiece.IdTiersPayeur <= 0 && payeur == FPiece.IdTiers))
        return;
    if (!Confirmer(Format(Traduire("Ce véhicule est sous garantie (%s). Facturer ce document à %s, le payeur de la "
                                   "garantie ?"),
                          {garantie, TxReferences::LibelleTiers(payeur)}), {}, TxGenreBouton::gbPrimaire))
        return;
    FPiece.IdTiersPayeur = payeur;
    // Shown in loading mode, so that handlers testing EnChargement do not take the display for a
    // user's change.
    ExecuterEnChargement([this] { AfficherPayeurAtelier(); });
    MarquerModifiee();
}

// The payer shown again, then the state phrase.
void TxVueFicheDevis::AfficherPayeurAtelier()
{
    AfficherPayeur();
    MajPhraseEtat();
}

} // namespace zov
