// The footer's action button and deletion, printing, and what the editor
// takes from records saved in other forms while a document is open.
#include "core/Types.h"
#include "ui/editor/Editeur.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Session.h"
#include "data/documents/FigeagePiece.h"
#include "data/documents/LignesArticles.h"
#include "data/documents/RetouchesPiece.h"
#include "data/documents/SuiviPiece.h"
#include "data/reference/ListesChoix.h"
#include "ui/editor/CrochetsActions.h"
#include "ui/editor/MenuImprimer.h"
#include "ui/editor/SuppressionPiece.h"
#include "ui/editor/ReglesEditeur.h"
#include "ui/forms/ClesFiche.h"
#include "ui/forms/Feuille.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"

#include <QLocale>
#include <QMenu>
#include <QScopedValueRollback>

namespace zov {

namespace {

// Compares without regard to case, after passing the value through Rogner, so a state stored as «
// valide » matches the code VALIDE.
bool Est(const QString& valeur, const char* code) { return Rogner(valeur).compare(QLatin1String(code), Qt::CaseInsensitive) == 0; }

// The four kinds that share validation and electronic invoicing. The button's label, its click and
// the menu all test them through this one function, so a kind added here reaches all three
// together.
bool GenreFacturation(const TxPieceVente& p) { return p.EstFacture() || p.EstAvoir() || p.EstAcompte() || p.EstAvoirAcompte(); }

// Used both to open the article card and to recognise its save in DonneesChangeesAilleurs. The two
// uses must name the same card, or a created article would never reach its line.
const QString CleFicheArticle = QStringLiteral("CATALOGUE.ARTICLES.FICHE");

} // namespace

// Makes a typed text fit to be a value in the key given to CleNouveau. « A|B=1 » followed by a
// line break becomes « A B 1 » and a blank, then loses that blank at the end.
QString NettoyerValeurCle(const QString& valeur)
{
    QString t = valeur;
    // Each separator is replaced by a space rather than removed, so the words on either side of it
    // stay apart.
    for (QChar& c : t)
        if (c == u'|' || c == u'=' || c == u'\r' || c == u'\n')
            c = u' ';
    // The two bounds move towards each other and stop when they meet. An empty or wholly blank
    // text therefore ends with debut equal to fin and gives an empty string, with no read outside
    // the text.
    int debut = 0, fin = t.size();
    while (debut < fin && (t[debut].isSpace() || t[debut].category() == QChar::Other_Control))
        ++debut;
    while (fin > debut && (t[fin - 1].isSpace() || t[fin - 1].category() == QChar::Other_Control))
        --fin;
    return t.mid(debut, fin - debut);
}

// ----- Action button

bool TxVueFicheDevis::Proprietaire() const
{
    // The document's own kind, as the load judges it.
    return TxPiecesVente::UtilisateurPeutAgir(FPiece.IdUtilisateur, FPiece.TypePiece);
}

// A state of VALIDE and EstValidee() are two different things: this is the span where the first
// holds and the second does not yet. Purchases are left out, so ExecuterAction validates them
// directly instead of offering the menu.
bool TxVueFicheDevis::MenuValidationPropose() const
{
    return Stockee() && !FPiece.EstAchat() && FPiece.RegimeProvisoire() && !FPiece.EstBrouillon() && !FPiece.EstValidee()
        && Est(FPiece.Etat, "VALIDE") && GenreFacturation(FPiece);
}

// Needs EstValidee() where MenuValidationPropose needs its opposite, so the two are never true
// together. OuvrirFactureElectronique accepts either one.
bool TxVueFicheDevis::EmissionPossible() const
{
    return Stockee() && FPiece.EstValidee() && !FPiece.EstAchat() && GenreFacturation(FPiece);
}

// Describes the button without acting; false means that there is none. The first matching case
// wins. ExecuterAction tests the state again in its own order, so a case added or changed here has
// to be carried over there, or the label would announce one thing and the click do another.
bool TxVueFicheDevis::BoutonAction(QString& libelle, int& glyphe, bool& actif)
{
    // Cleared before the tests, so a false answer leaves no label or icon from an earlier call.
    libelle.clear();
    glyphe = 0;
    actif = false;
    const TxPieceVente& p = FPiece;
    if (p.EstDevis() && Est(p.Etat, "TRANSFORME")) {
        libelle = Traduire("Rendre modifiable");
        glyphe = GlypheModifier;
        actif = Stockee() && Autorise(Cle(), dValider);
    } else if (Stockee() && p.EstDevis() && Est(p.Etat, "VALIDE") && !p.EstRemplacee()) {
        // A quote already replaced does not come here, in line with CreerNouvelleVersion, which
        // refuses it too.
        libelle = Traduire("Nouvelle version");
        glyphe = GlypheDocument;
        actif = Autorise(Cle(), dCreer) && Proprietaire();
    } else if (Stockee() && p.RegimeProvisoire() && !p.EstBrouillon() && !p.EstValidee() && Est(p.Etat, "VALIDE")
               && GenreFacturation(p)) {
        libelle = Traduire("Valider");
        glyphe = GlypheCoche;
        // Validation freezes what is stored, so the button stays grey while typed changes are
        // unsaved. ValiderDocument checks this again with a message, since the menu leads there as
        // well.
        actif = !Modifiee() && Autorise(Cle(), dValider) && Proprietaire();
    } else if (EmissionPossible()) {
        libelle = Traduire("Facture électronique…");
        glyphe = GlypheDocument;
        actif = !Modifiee();
    } else if (Stockee() && (p.EstCommande() || p.EstLivraison() || p.EstRetour()) && !p.EstBrouillon() && !p.Modifiable()
               && !Est(p.Suivi, "ANNULE")) {
        // Offered once an order, a delivery or a return can no longer be edited; while it can, or
        // once its follow-up says ANNULE, this case is passed over.
        libelle = Traduire("Annuler le document");
        glyphe = GlypheSupprimer;
        actif = Autorise(Cle(), dModifier) && Proprietaire();
    } else if (p.EstBrouillon()) {
        libelle = Traduire("Garder en brouillon");
        glyphe = GlypheDocument;
        // Enabled only when there is something to keep: a draft never stored, or one with unsaved
        // changes. A stored draft left untouched shows the button grey.
        actif = (Modifiee() || !Stockee()) && p.Modifiable();
    } else {
        return false;
    }
    return true;
}

// Works the action out again from the document's state, as BoutonAction hands over nothing but a
// label. Drafts are taken early here, so the cases after them need not exclude drafts again.
void TxVueFicheDevis::ExecuterAction()
{
    const TxPieceVente& p = FPiece;
    if (p.EstDevis() && Est(p.Etat, "TRANSFORME"))
        RendreModifiable();
    else if (p.EstBrouillon())
        GarderEnBrouillon();
    else if (Stockee() && p.RegimeProvisoire() && !p.EstValidee() && Est(p.Etat, "VALIDE") && GenreFacturation(p)) {
        // A sale gets the menu, to validate alone or to validate and issue the electronic invoice.
        // A purchase fails this test and goes straight to validation.
        if (MenuValidationPropose())
            OuvrirMenuValider();
        else
            ValiderDocument();
    } else if (EmissionPossible())
        OuvrirFactureElectronique();
    else if (Stockee() && (p.EstCommande() || p.EstLivraison() || p.EstRetour()) && !p.Modifiable()
             && !Est(p.Suivi, "ANNULE")) {
        // Read again only when the call reports success, so a cancellation that was declined or
        // failed leaves the screen as it is.
        if (xAnnulerPiece(FPiece, Cle()))
            Relire();
    } else if (p.EstDevis())
        CreerNouvelleVersion();
}

// Lifts the freeze from the four content pages in one go. The user field is settled after the
// loop, so that what is decided for it is not undone by the general release.
void TxVueFicheDevis::DefigerTout()
{
    for (QWidget* w : {FContenuGeneral, FContenuAdresses, FContenuConditions, FContenuNote})
        DefigerControles(w);
    MajUtilisateurModifiable();
}

// Success can arrive in two ways: at once, when Agir returns true, or later through OnAbouti, when
// the server's answer was lost and is known only afterwards. Both ways unfreeze the controls and
// read the document again, so a step added to one belongs in the other.
void TxVueFicheDevis::RendreModifiable()
{
    // The right is asked for last, so a document in the wrong state is passed over without a
    // message about rights.
    if (!Stockee() || !Est(FPiece.Etat, "TRANSFORME") || !ExigerDroit(Cle(), dValider))
        return;
    if (!Confirmer(Format(Traduire("Le devis %s est transféré. Le rendre modifiable rouvre sa saisie sans toucher aux "
                                   "documents qui en sont issus ; pour le transférer encore, le bouton Transférer suffit. "
                                   "Continuer ?"),
                          {FPiece.NumeroAffiche()}), {}, TxGenreBouton::gbPrimaire))
        return;
    TxGesteEnregistrement geste = GesteSurDocument(TxVerbeEnregistrement::veRenduModifiable);
    // The late way also reports the outcome, which the direct way does not need to do.
    geste.OnAbouti = [this](qint64 id) {
        DefigerTout();
        Relire();
        AttenteEnregistrement()->DireIssue(true, id);
    };
    // On false nothing is unfrozen: the document is still closed as far as the editor knows.
    if (!AttenteEnregistrement()->Agir(geste, [this] { TxPiecesVente::Rouvrir(FPiece.Id); },
                                       EchecDe(Traduire("La réouverture"), ObjetDocument(FPiece))))
        return;
    DefigerTout();
    Relire();
}

// Describes an action on a row that already exists, for reopening and validating.
// CreerNouvelleVersion builds its own description, because its row has no id before the work is
// done.
TxGesteEnregistrement TxVueFicheDevis::GesteSurDocument(TxVerbeEnregistrement verbe)
{
    // Named by whom and how much, its number read once it landed.
    TxGesteEnregistrement g;
    g.Objet = ObjetDocumentNomme(FPiece);
    g.Verbe = verbe;
    // The table depends on the document's type, so the row is identified by table, key column and
    // id together.
    g.Table = TxPiecesVente::TableDuType(FPiece.TypePiece);
    g.ColonneId = QStringLiteral("ID_PIECE");
    g.Id = FPiece.Id;
    return g;
}

// The version number comes from Indice: with Indice at 2, the question offers version 3 and warns
// that version 2 will be replaced. The current quote is kept but closed, hence the danger style of
// the confirmation.
void TxVueFicheDevis::CreerNouvelleVersion()
{
    if (!Stockee() || !Est(FPiece.Etat, "VALIDE") || FPiece.EstRemplacee() || !ExigerDroit(Cle(), dCreer))
        return;
    // The new version is copied from the database, so unsaved typing would be missing from it.
    if (Modifiee()) {
        Alerter(TraduirePhrase("Enregistrez d'abord ce devis : la nouvelle version part de ce qui est enregistré."));
        return;
    }
    if (!Confirmer(Format(Traduire("Créer la version %d du devis %s ? La version %d passera « Remplacée » : elle se lira, "
                                   "ne se modifiera plus et ne se transférera plus."),
                          {FPiece.Indice + 1, FPiece.Numero, FPiece.Indice}),
                   {}, TxGenreBouton::gbDanger))
        return;
    // The new row names it (NoterCreation), « la version 3 du devis DE-000005 ».
    TxGesteEnregistrement geste;
    geste.Objet = TxObjet::La(Format(Traduire("version %d du devis %s"), {FPiece.Indice + 1, FPiece.Numero}));
    geste.Verbe = TxVerbeEnregistrement::veCree;
    // Shared by the immediate and the late outcome. The old quote is read again first, to show
    // that it is replaced, and then the new one opens if a handler is set and an id is known.
    const auto ouvrir = [this](qint64 nouvelle) {
        Relire();
        if (SurOuvrirFiche && nouvelle > 0)
            SurOuvrirFiche(Cle(), QString::number(nouvelle), TxPiecesVente::CleDroits(FPiece.TypePiece));
    };
    // The lambda ouvrir is captured by copy because this callback can run after the method has
    // returned, when the local one no longer exists.
    geste.OnAbouti = [this, ouvrir](qint64 id) {
        AttenteEnregistrement()->DireIssue(true, id);
        ouvrir(id);
    };
    // Filled by reference from inside the work given to Agir, and read only after Agir has
    // returned true. This holds as long as that work runs before Agir returns.
    qint64 nouvelle = 0;
    if (!AttenteEnregistrement()->Agir(geste, [&] { nouvelle = TxPiecesVente::NouvelleVersion(FPiece.Id); },
                                       EchecDe(Traduire("La création d'une version"), ObjetDocument(FPiece))))
        return;
    ouvrir(nouvelle);
}

// Reached from the button for a purchase and from the menu for a sale, so the checks on state,
// unsaved changes and rights are made here rather than by the callers.
void TxVueFicheDevis::ValiderDocument()
{
    if (!Stockee() || FPiece.EstBrouillon() || FPiece.EstValidee())
        return;
    if (Modifiee()) {
        Alerter(TraduirePhrase("Enregistrez d'abord : la validation fige ce qui est enregistré."));
        return;
    }
    if (!ExigerDroit(Cle(), dValider))
        return;
    // The first part depends on the document's type and number; the consequences after the blank
    // line are the same for every type.
    const QString question =
        QuestionValiderDocument(FPiece.TypePiece, FPiece.NumeroAffiche())
        + QStringLiteral("\n\n")
        + Traduire("Validé, le document ne se modifie plus et ne se supprime plus : une facture ou un avoir se corrigent "
                   "par un avoir, un bon s'annule et se refait. La mention provisoire ne s'imprime plus.");
    if (!Confirmer(TxPhrase::DuProgramme(question), {}, TxGenreBouton::gbDanger))
        return;
    // Its answer lost: the editor waits, and says « La facture FA-000008
    // (…) a été validée avant la coupure du serveur » once it is known.
    if (!AttenteEnregistrement()->Agir(GesteSurDocument(TxVerbeEnregistrement::veValide),
                                       [this] { TxPiecesVente::Figer(FPiece.Id); },
                                       EchecDe(Traduire("La validation"), ObjetDocument(FPiece))))
        return;
    // Read again before the follow-up, so that the follow-up works on the document as validated
    // and not on its former state.
    Relire();
    AppliquerSuiteEnregistrement();
}

// The menu is created once, as a child of the editor, and is destroyed with it. Its entries are
// rebuilt at each opening, so the rights are current; clearing deletes the old actions and their
// connections, so one click never fires twice.
void TxVueFicheDevis::PreparerMenuValider()
{
    if (!FMenuValider)
        FMenuValider = new QMenu(this);
    FMenuValider->clear();
    connect(FMenuValider->addAction(Traduire("Valider")), &QAction::triggered, this, [this] { MenuValiderClic(); });
    QAction* emettre = FMenuValider->addAction(Traduire("Valider et émettre la facture électronique…"));
    // Shown but grey without the right to view electronic invoices, while plain validation stays
    // available.
    emettre->setEnabled(Autorise(QStringLiteral("VENTES.FACTURE_ELECTRONIQUE"), dVoir));
    connect(emettre, &QAction::triggered, this, [this] { MenuValiderEmettreClic(); });
}

void TxVueFicheDevis::OuvrirMenuValider()
{
    PreparerMenuValider();
    // The menu opens under the button, from its lower left corner in screen coordinates.
    const QPoint point = BtnAction()->mapToGlobal(QPoint(0, BtnAction()->height()));
    OuvrirMenu(FMenuValider, point.x(), point.y());
}

void TxVueFicheDevis::MenuValiderClic() { ValiderDocument(); }

// This path does not go through ValiderDocument, where the right to validate is checked, and
// OuvrirFactureElectronique tests only the document's state. The right is therefore required here.
void TxVueFicheDevis::MenuValiderEmettreClic()
{
    if (ExigerDroit(Cle(), dValider))
        OuvrirFactureElectronique();
}

// Serves a document already validated as well as one that the electronic invoice handler may
// validate on the way.
void TxVueFicheDevis::OuvrirFactureElectronique()
{
    if (!EmissionPossible() && !MenuValidationPropose())
        return;
    if (Modifiee()) {
        Alerter(TraduirePhrase("Enregistrez d'abord : la facture électronique part de ce qui est enregistré."));
        return;
    }
    // With no handler connected, the feature is only named to the user and nothing changes.
    if (!SurFactureElectroniqueDePiece) {
        ActionABrancher(Traduire("Facture électronique"));
        return;
    }
    // Noted before the call because Relire refreshes FPiece. The follow-up then runs only when
    // this call took the document from not validated to validated; reopening the electronic
    // invoice of a validated one does not run it again.
    const bool valideeAvant = FPiece.EstValidee();
    if (!SurFactureElectroniqueDePiece(FPiece.Id, Cle()))
        return;
    Relire();
    if (!valideeAvant && FPiece.EstValidee())
        AppliquerSuiteEnregistrement();
}

// ----- Deletion

bool TxVueFicheDevis::SuppressionPossible()
{
    // Any amount in FRegle blocks deletion, except on a deposit invoice, where that amount is not
    // held against it.
    if (!Proprietaire() || (!FRegle.EstNul() && !FPiece.EstAcompte()))
        return false;
    // Past the first test, three cases remain: a form never stored, a draft, and a provisional
    // document in state VALIDE that is not yet validated.
    return !Stockee() || FPiece.EstBrouillon()
        || (FPiece.RegimeProvisoire() && Est(FPiece.Etat, "VALIDE") && !FPiece.EstValidee());
}

bool TxVueFicheDevis::ConfirmerSuppression()
{
    // A stored document's deletion asks its own questions.
    return Stockee() || TxVueFiche::ConfirmerSuppression();
}

bool TxVueFicheDevis::SupprimerFiche()
{
    // Nothing is in the database yet, so the deletion counts as done without touching it.
    if (!Stockee())
        return true;
    if (FPiece.EstBrouillon())
        return xSupprimerBrouillon(FPiece);
    // Drafts and numbered documents go through separate functions; only this one is given the
    // editor's key.
    return xSupprimerPiece(FPiece, Cle());
}

// ----- Printing

bool TxVueFicheDevis::ImpressionPossible()
{
    // A cession is never printed from here. A new form can be printed once a customer is chosen,
    // because Imprimer stores it first.
    if (FPiece.EstCession())
        return false;
    return Stockee() || LsClient->DonneeCourante() > 0;
}

// Printing works from the stored document, so pending changes are saved beforehand: silently for a
// new form or a draft, after a question for the others. If that save fails, nothing is printed.
void TxVueFicheDevis::Imprimer()
{
    if (!ImpressionPossible() || !ExigerDroit(Cle(), dVoir))
        return;
    // Viewing and printing are separate rights; a user may read the document and still be refused
    // here.
    if (!Session().A(Cle(), dImprimer)) {
        Alerter(TraduirePhrase("Vous n'avez pas le droit d'imprimer ici."));
        return;
    }
    bool enregistree = true;
    if (!Stockee() || (FPiece.EstBrouillon() && Modifiee())) {
        // Saved silently as a draft, the form kept open to print.
        const QScopedValueRollback<bool> impression(FImpressionEnCours, true), brouillon(FGarderBrouillon, true);
        // The base class's save runs while both flags are raised. They fall back at the closing
        // brace, even on an exception, so printing itself starts with their former values.
        enregistree = TxVueFiche::Enregistrer();
    } else if (Modifiee()) {
        if (!Confirmer(TraduirePhrase("Le document a des modifications non enregistrées. Enregistrer, puis imprimer ?"), {}, TxGenreBouton::gbPrimaire))
            return;
        // Only the printing flag is raised: this document is already stored and is not a changed
        // draft, so it must not be kept as one.
        const QScopedValueRollback<bool> impression(FImpressionEnCours, true);
        enregistree = TxVueFiche::Enregistrer();
    }
    if (enregistree)
        TxVueFiche::Imprimer();
}

bool TxVueFicheDevis::DemandeImpression(TxDemandeImpression& demande)
{
    // Emptied first, so a false answer never leaves an earlier request in the caller's hands.
    demande = {};
    if (!ImpressionPossible())
        return false;
    demande = DemandeImpressionPiece(FPiece, LibelleDuType());
    // Runs after the standard request is built, so an extension can adjust its content before it
    // is used.
    AvantImpressionExtension(demande);
    return true;
}

// ----- Records saved elsewhere

bool TxVueFicheDevis::RelireSiChange()
{
    // A document saved from here is moved on by what another of this
    // workstation's windows saves (the document a transfer made): shown
    // unchanged, it is read again, with its new state and what it allows.
    if (!FPiece.Existant || FPiece.Id <= 0 || Modifiee() || EnChargement())
        return false;
    // A value of -1 means that no row was found; the same value is the query's default.
    int32_t version = -1;
    try {
        version = Connexion().ScalaireEntier(
            QStringLiteral("SELECT VERSION_LIGNE FROM %1 WHERE ID_PIECE = ?").arg(TxPiecesVente::TableDeId(FPiece.Id)),
            {QVariant::fromValue<qlonglong>(FPiece.Id)}, -1);
    } catch (const std::exception&) {
        // A failed read counts as no change: the document stays on screen, and a later notice will
        // try again.
        return false;
    }
    // Equal versions mean that the screen is current. A missing row is left alone as well, rather
    // than opening a document that is gone.
    if (version < 0 || version == FPiece.VersionLigne)
        return false;
    Ouvrir(CleEnreg());
    return true;
}

// Receives the key of the form saved elsewhere. If the document itself was reread, the handling
// stops there; otherwise the notice may bring an awaited third party, vehicle data or an awaited
// article, in that order.
void TxVueFicheDevis::DonneesChangeesAilleurs(const QString& cle)
{
    TxVueFiche::DonneesChangeesAilleurs(cle);
    if (RelireSiChange())
        return;
    RepererTiersCree(cle);
    if (FPiece.Modifiable() && !Consultation())
        FicheEnregistreeVehicules(cle);
    // Goes on only if ProposerCreationArticle left a code waiting, the article card is what was
    // saved, and the lines can still be edited.
    if (FArticleAttendu.isEmpty() || cle.compare(CleFicheArticle, Qt::CaseInsensitive) != 0 || !FPiece.Modifiable()
        || Consultation())
        return;
    int32_t id = 0;
    try {
        // Searched by code, not taken from the saved record. Saving some other article, or
        // changing the code in the card, finds nothing and leaves the wait in place.
        id = TxPiecesVente::ArticleParCode(FArticleAttendu);
    } catch (const std::exception&) {
        id = 0;
    }
    if (id <= 0)
        return; // a later save of the article form may still bring it
    // Copied for the message, then the wait is cleared before the article is placed. Even if
    // placing it fails, a later save does not try again on the same line.
    const QString code = FArticleAttendu;
    const int ligne = FLigneAttend;
    FArticleAttendu.clear();
    FLigneAttend = -1;
    // Lines may have been removed while the card was open, so the remembered row is checked
    // against the current count.
    if (ligne < 0 || ligne >= FeLignes->NbLignes())
        return;
    // The cell being typed is committed first; otherwise it could later overwrite what the article
    // puts on the line.
    FeLignes->ValiderSaisie();
    CompleterLignes();
    QString erreur;
    // A refusal with no text stays silent; one with a reason is shown in the grid, and the
    // document is not marked as modified here.
    if (!PoserArticle(ligne, id, erreur)) {
        if (!erreur.isEmpty())
            FeLignes->Dire(erreur, true);
        return;
    }
    Recalculer();
    MarquerModifiee();
    MajEtatControles();
    FeLignes->Dire(Format(Traduire("L'article « %s » est posé sur la ligne %d."), {code, ligne + 1}), false);
}

void TxVueFicheDevis::RepererTiersCree(const QString& cle)
{
    // Without a request under way, a customer or supplier created elsewhere is not placed on this
    // document.
    if (!FTiersAttendu)
        return;
    const QString attendue = FPiece.EstAchat() ? QStringLiteral("TIERS.FOURNISSEURS.FICHE") : QStringLiteral("TIERS.CLIENTS.FICHE");
    // The notice and the last recorded save must both name the expected card, and that save must
    // be a creation. Editing an existing customer therefore leaves the wait in place.
    const TxDernierEnregistrement& dernier = DernierEnregistrement();
    if (cle.compare(attendue, Qt::CaseInsensitive) != 0 || dernier.CleVue.compare(attendue, Qt::CaseInsensitive) != 0
        || !dernier.Creation)
        return;
    // The wait ends at the first matching creation, even when the document has since been closed
    // or has received another third party, which is never replaced here.
    FTiersAttendu = false;
    if (!FPiece.Modifiable() || Consultation() || FPiece.IdTiers > 0)
        return;
    // The record's key is text; it is used only if it reads wholly as a positive number.
    bool nombre = false;
    const int32_t id = dernier.CleEnreg.toInt(&nombre);
    if (nombre && id > 0)
        PrendreClient(id); // as if picked: addresses and conditions with it
}

// True means only that the card was opened, not that the article exists. DonneesChangeesAilleurs
// places it on the line after the card is saved.
bool TxVueFicheDevis::ProposerCreationArticle(int ligne, const QString& code)
{
    if (ligne < 0 || ligne >= FPiece.Lignes.size())
        return false;
    if (!Confirmer(Format(Traduire("L'article « %s » n'existe pas. Le créer ?"), {code}), {}, TxGenreBouton::gbPrimaire))
        return false;
    if (!SurOuvrirFiche || !ExigerDroit(CleFicheArticle, dCreer))
        return false;
    // The card starts with what the line already holds: label, unit, price before tax and tax
    // code, so that none of it is typed twice.
    const TxLigneVente& l = FPiece.Lignes[ligne];
    const QString cle = CleNouveau({{QStringLiteral("CODE"), NettoyerValeurCle(code)},
                                    {QStringLiteral("LIB"), NettoyerValeurCle(l.Libelle)},
                                    {QStringLiteral("UNITE"), NettoyerValeurCle(l.Unite)},
                                    {QStringLiteral("PU"), NettoyerValeurCle(l.PrixUnitaireHt.Texte())},
                                    {QStringLiteral("TVA"), NettoyerValeurCle(l.CodeTva)}});
    // The cleaned code is kept, the same one the card receives, so that the later search can
    // match: « AB=12 » is awaited as « AB 12 ». Both fields are set before the card opens, in case
    // its save is notified during the call. There is one wait at a time, and a new proposal
    // replaces it.
    FArticleAttendu = NettoyerValeurCle(code);
    FLigneAttend = ligne;
    SurOuvrirFiche(CleFicheArticle, cle, QStringLiteral("CATALOGUE.ARTICLES"));
    return true;
}

} // namespace zov
