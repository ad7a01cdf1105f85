/*
 * Turns stored documents into new ones: transfer to another kind, copy, deposit invoice, or
 * purchase orders for what a customer order lacks. Most requests load the source, check the target
 * against its state and the account's rights, and end in xTransfererPiece, which builds the draft,
 * leaves it in a waiting place and opens its sheet through the SurOuvrirFiche hook. The single
 * shared menu keeps the loaded source between opening and click, and rereads it if its stored
 * version has moved. The line-by-line dialog works on its own copy of the lines and hands back a
 * list of choices, an empty list standing for the whole document. Purchase orders go another way,
 * as the document service creates them directly.
 */
#include "ui/editor/Transformation.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/documents/ATransferer.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/CommandesFournisseurs.h"
#include "data/documents/RetouchesPiece.h"
#include "data/documents/SoldePiece.h"
#include "data/documents/SuiviPiece.h"
#include "ui/editor/PiecesEnAttente.h"
#include "ui/editor/ReglesEditeur.h"
#include "ui/forms/Fiche.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMenu>

#include <cmath>
#include <memory>

namespace zov {

namespace {

// Half of the fourth decimal, the precision of the quantity columns: a remainder of 0.00003 left
// by floating-point arithmetic counts as nothing, while 0.0001 still counts.
constexpr double Epsilon = 0.00005;

// These kinds are exempt from the remaining-quantity test in xCiblesTransfert, since they do not
// consume the lines' remainders.
bool EstCodeAcompte(const QString& c)
{
    return c == QLatin1String("ACOCLI") || c == QLatin1String("ACOFOU") || c == QLatin1String("AVACLI")
        || c == QLatin1String("AVAFOU");
}

bool EstFactureAcompte(const QString& c) { return c == QLatin1String("ACOCLI") || c == QLatin1String("ACOFOU"); }

// French rules are named explicitly, so the result does not depend on the workstation's locale.
QString Minuscules(const QString& t) { return QLocale(QLocale::French).toLower(t); }

// Either an amount or a rate is enough. The rate is a floating-point value, hence the tolerance
// instead of a comparison with zero.
bool DemandeAcompte(const TxPieceVente& p) { return !p.Acompte.EstNul() || std::fabs(p.AcompteTaux) > 1e-9; }

// The hook is called without a test, so callers must have checked that SurOuvrirFiche is set. The
// sheet's name is the rights key with a suffix, "ACHATS.COMMANDES" giving
// "ACHATS.COMMANDES.FICHE". The record key is either a stored id or the key of a draft left
// waiting.
void OuvrirDocument(const QString& typePiece, const QString& cleEnreg)
{
    const QString cle = TxPiecesVente::CleDroits(typePiece);
    SurOuvrirFiche(cle + QStringLiteral(".FICHE"), cleEnreg, cle);
}

const QString MessageRien()
{
    return Traduire("Ce document ne se transfère pas : enregistrez-le d'abord, ou il ne reste rien à prendre.");
}
const QString MessageRienAinsi()
{
    return Traduire("Ce document ne se transfère pas ainsi : enregistrez-le d'abord, ou il ne reste rien à prendre.");
}

// The targets the account may create, in their order; the key of the first
// it may not, for the refusal when none is left.
QVector<TxCodeLibelle> CiblesPermises(const QVector<TxCodeLibelle>& cibles, QString& refusee)
{
    // A key already in refusee is not overwritten, which lets TxMenuTransfert::Ouvrir go on with
    // the same variable for its other entries and still name the first refusal.
    QVector<TxCodeLibelle> r;
    for (const TxCodeLibelle& c : cibles) {
        const QString cle = TxPiecesVente::CleDroits(c.Code);
        if (Autorise(cle, dCreer))
            r << c;
        else if (refusee.isEmpty())
            refusee = cle;
    }
    return r;
}

// The targets are computed again from the document given, so an entry offered earlier is refused
// once the document's state no longer allows it. Deposit invoices are included here, subject to
// their own conditions.
bool ParmiLesCibles(const TxPieceVente& p, const QString& cible)
{
    for (const TxCodeLibelle& c : xCiblesTransfert(p, true))
        if (c.Code == cible)
            return true;
    return false;
}

// The source the menu loaded, loaded again only when the stored header
// moved since (every write raises its version): a menu clicked on a
// document that another workstation changed works from what is stored.
bool RelirePiece(TxPieceVente& piece)
{
    // A row that cannot be found reads as -1, which differs from a normal stored version and so
    // leads to the reload, where xChargerPiece tells the user that the document is gone.
    int32_t version = -1;
    try {
        version = Connexion().ScalaireEntier(QStringLiteral("SELECT VERSION_LIGNE FROM ")
                                                 + TxPiecesVente::TableDeId(piece.Id)
                                                 + QStringLiteral(" WHERE ID_PIECE = ?"),
                                             {piece.Id}, -1);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), ObjetDocument(piece)));
        return false;
    }
    if (version == piece.VersionLigne)
        return true;
    return xChargerPiece(piece.Id, piece);
}

bool TransfererVers(const TxPieceVente& p, const QString& cible, const QString& cleDroit)
{
    if (!ParmiLesCibles(p, cible)) {
        Informer(TxPhrase::DuProgramme(MessageRienAinsi()));
        return false;
    }
    return xTransfererPiece(p, cible, {}, cleDroit);
}

// The dialog reads the units' decimals from the database while it prepares its lines, so a failure
// there surfaces here as an exception and is reported as a failed transfer.
bool TransfererLigneALigne(const TxPieceVente& p, const QString& cleDroit)
{
    QString cible;
    QVector<TxChoixTransformation> choix;
    bool ok = false;
    try {
        ok = xChoisirTransformation(p, cible, choix);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("Le transfert"), ObjetDocument(p)));
        return false;
    }
    return ok && xTransfererPiece(p, cible, choix, cleDroit);
}

} // namespace

// Two different failures are handled: an exception from the read, and a load that succeeds but
// finds no document. In the second case the argument has already been overwritten, so callers must
// not use it after false.
bool xChargerPiece(qint64 id, TxPieceVente& piece)
{
    try {
        piece = TxPiecesVente::Charger(id);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::Le(Traduire("document"))));
        return false;
    }
    if (!piece.Existant) {
        Alerter(TraduirePhrase("Ce document n'existe plus."));
        return false;
    }
    return true;
}

// A document that is unsaved, a draft, replaced or blocked by its follow-up has no target at all.
// Otherwise the service's targets are filtered one by one and keep their order, the first becoming
// the dialog's initial choice.
QVector<TxCodeLibelle> xCiblesTransfert(const TxPieceVente& piece, bool avecAcompte)
{
    QVector<TxCodeLibelle> r;
    if (!piece.Existant || piece.EstBrouillon() || piece.EstRemplacee()
        || TxPiecesVente::SuiviBloqueTransfert(piece.Suivi))
        return r;
    const bool reste = piece.ResteATransformer() > Epsilon;
    for (const QString& cible : TxPiecesVente::CiblesTransfert(piece.TypePiece)) {
        // With nothing left to take, ordinary targets drop out. Quotes keep theirs because they
        // can be transferred any number of times.
        if (!EstCodeAcompte(cible) && !reste && !piece.EstDevis())
            continue;
        // A deposit invoice needs three things together: a caller that wants it, a source in state
        // "VALIDE" and a deposit asked on that source.
        if (EstFactureAcompte(cible)
            && (!avecAcompte || piece.Etat != QLatin1String("VALIDE") || !DemandeAcompte(piece)))
            continue;
        const QString libelle = cible == QLatin1String("CDECLI")
                                    ? Traduire("En commande client (confirmation de commande)")
                                    : Format(Traduire("En %s"), {Minuscules(TxPiecesVente::LibelleType(cible))});
        r.push_back({cible, libelle});
    }
    return r;
}

// Order matters here: reopen settled lines, ask about existing drafts, build the new draft, delete
// the old ones, settle lines, then open. An empty choice means the whole document. True means that
// a draft was opened or that lines were only settled or reopened; false covers refusals, failures
// and the case where the user prefers an existing draft.
bool xTransfererPiece(const TxPieceVente& piece, const QString& cible, const QVector<TxChoixTransformation>& choix,
                      const QString& cleDroit)
{
    if (!SurOuvrirFiche)
        return false;
    QVector<qint64> aSolder, aDesolder;
    bool aFaire = choix.isEmpty();
    for (const TxChoixTransformation& c : choix) {
        if (c.Solder)
            aSolder << c.IdLigne;
        if (c.Desolder)
            aDesolder << c.IdLigne;
        if (c.Quantite > Epsilon)
            aFaire = true;
    }
    // Reopening comes first because Transformer works from the stored document by its id, and must
    // find the remainder of these lines available again.
    if (!aDesolder.isEmpty()) {
        try {
            TxPiecesVente::DesolderLignes(piece.Id, aDesolder);
        } catch (const std::exception& e) {
            MontrerException(e, {}, EchecDe(Traduire("Le transfert"), ObjetDocument(piece)));
            return false;
        }
    }
    // No quantity was taken, so no draft is made and the work ends here. When lines were both
    // settled and reopened, the message counts the settled ones.
    if (!aFaire) {
        try {
            TxPiecesVente::SolderLignes(piece.Id, aSolder);
        } catch (const std::exception& e) {
            MontrerException(e, {}, EchecDe(Traduire("Le transfert"), ObjetDocument(piece)));
            return false;
        }
        if (!aSolder.isEmpty())
            Informer(Denombrer(int(aSolder.size()), QStringLiteral("%d ligne soldée : son reste ne se transformera plus."),
                               QStringLiteral("%d lignes soldées : leur reste ne se transformera plus.")));
        else
            Informer(Denombrer(int(aDesolder.size()), QStringLiteral("%d ligne dé-soldée : son reste se transforme à nouveau."),
                               QStringLiteral("%d lignes dé-soldées : leur reste se transforme à nouveau.")));
        return true;
    }
    const bool copie = cible == QLatin1String("COPIE");
    QVector<TxBrouillonIssu> remplaces;
    // Earlier drafts are searched only where a second one would take the same remainders. A copy
    // has no link with its source, and a quote may be transferred repeatedly.
    if (!copie && !piece.EstDevis()) {
        QVector<TxBrouillonIssu> brouillons;
        try {
            brouillons = TxPiecesVente::BrouillonsIssus(piece.Id, cible);
        } catch (const std::exception& e) {
            MontrerException(e, {}, EchecDe(Traduire("Le transfert"), ObjetDocument(piece)));
            return false;
        }
        if (!brouillons.isEmpty()) {
            QString q = Format(Traduire("Un brouillon de transfert existe déjà pour %s %s :"),
                               {Minuscules(TxPiecesVente::LibelleType(piece.TypePiece)), piece.NumeroAffiche()});
            for (const TxBrouillonIssu& b : brouillons)
                q += QStringLiteral("\n• ") + b.Libelle;
            q += QStringLiteral("\n\n")
               + Traduire("Oui : supprimer le brouillon actuel et en créer un nouveau. Non : ouvrir le brouillon "
                          "existant. Annuler : ne rien faire.");
            const int r = ChoisirParmi(TxPhrase::DuProgramme(q), {Traduire("Oui"), Traduire("Non"), Traduire("Annuler")},
                                       TxGenreDialogue::gdQuestion, QString(), 2);
            // Opening the existing draft returns false because nothing new was made. Several
            // drafts may be listed, but the first is the one opened.
            if (r == 1) {
                OuvrirDocument(brouillons.first().TypePiece, QString::number(brouillons.first().IdPiece));
                return false;
            }
            if (r != 0)
                return false;
            // The drafts are only noted here; they are deleted once their replacement has been
            // built.
            remplaces = brouillons;
        }
    }
    // Built and allowed before anything is deleted: a refusal leaves the old drafts.
    TxPieceVente brouillon;
    try {
        if (!copie) {
            // A transfer asks for the right to create the target kind, whereas a copy below asks
            // for it under the caller's own key.
            if (!ExigerDroit(TxPiecesVente::CleDroits(cible), dCreer))
                return false;
            brouillon = TxPiecesVente::Transformer(piece.Id, cible, choix);
            TxPiecesVente::AjouterRappelOrigine(brouillon, piece);
        } else {
            if (!ExigerDroit(cleDroit, dCreer))
                return false;
            brouillon = TxPiecesVente::Copier(piece.Id);
        }
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("Le transfert"), ObjetDocument(piece)));
        return false;
    }
    // A failure here stops before any line is settled and before the new draft is opened.
    try {
        for (const TxBrouillonIssu& b : remplaces)
            TxPiecesVente::Supprimer(b.IdPiece);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("Le transfert"), ObjetDocument(piece)));
        return false;
    }
    // Settling waits until Transformer has read the lines, because a settled line's remainder can
    // no longer be transformed and the same line may be both taken and settled.
    if (!aSolder.isEmpty()) {
        try {
            TxPiecesVente::SolderLignes(piece.Id, aSolder);
        } catch (const std::exception& e) {
            MontrerException(e, {}, EchecDe(Traduire("Le transfert"), ObjetDocument(piece)));
            return false;
        }
    }
    // The draft is not opened by a document id: it is left in the waiting place, and the key
    // returned there tells the sheet which one to pick up.
    OuvrirDocument(brouillon.TypePiece, DeposerPieceEnAttente(brouillon));
    return true;
}

// The hook is tested before loading, as a transfer that cannot open its result is not worth a read
// or a message.
bool xTransfererVers(qint64 id, const QString& cible, const QString& cleDroit)
{
    if (!SurOuvrirFiche)
        return false;
    TxPieceVente p;
    return xChargerPiece(id, p) && TransfererVers(p, cible, cleDroit);
}

bool xTransfererLigneALigne(qint64 id, const QString& cleDroit)
{
    if (!SurOuvrirFiche)
        return false;
    TxPieceVente p;
    return xChargerPiece(id, p) && TransfererLigneALigne(p, cleDroit);
}

// The list of targets is not consulted, since "COPIE" is not one of them: a source with nothing
// left to transfer can still be copied.
bool xCopierPiece(qint64 id, const QString& cleDroit)
{
    if (!SurOuvrirFiche)
        return false;
    TxPieceVente p;
    if (!xChargerPiece(id, p))
        return false;
    return xTransfererPiece(p, QStringLiteral("COPIE"), {}, cleDroit);
}

// Each likely obstacle has its own test and message, so the user learns what to do next. The
// general check on targets comes after them and catches the remaining cases, such as a source that
// is replaced or not in state "VALIDE".
bool xFactureAcompte(qint64 id, const QString& cleDroit)
{
    if (!SurOuvrirFiche)
        return false;
    TxPieceVente p;
    if (!xChargerPiece(id, p))
        return false;
    QString acompte;
    // The deposit kind is taken from the service's targets for this document, which keeps customer
    // and supplier documents on the same path.
    for (const QString& c : TxPiecesVente::CiblesTransfert(p.TypePiece))
        if (EstFactureAcompte(c))
            acompte = c;
    if (acompte.isEmpty()) {
        Informer(TraduirePhrase("Ce document ne donne pas de facture d'acompte."));
        return false;
    }
    if (p.EstBrouillon()) {
        Informer(TraduirePhrase("Enregistrez d'abord le document : la facture d'acompte part de ce qui est enregistré."));
        return false;
    }
    if (!DemandeAcompte(p)) {
        Informer(TraduirePhrase("Ce document ne demande pas d'acompte : indiquez l'acompte demandé dans son pied, "
                          "enregistrez, puis revenez."));
        return false;
    }
    if (!ParmiLesCibles(p, acompte)) {
        Informer(TxPhrase::DuProgramme(MessageRienAinsi()));
        return false;
    }
    // An advance invoice is typed to be numbered with its payment: both
    // rights are asked before it opens.
    const QString cleAcompte = TxPiecesVente::CleDroits(acompte);
    if (!ExigerDroit(cleAcompte, dCreer) || !ExigerDroit(cleAcompte, dValider))
        return false;
    return xTransfererPiece(p, acompte, {}, cleDroit);
}

// Unlike the transfers, this creates stored purchase orders without a waiting draft, which is why
// it does not require SurOuvrirFiche at the start. True means that at least one order was created.
bool xCommanderAuxFournisseurs(qint64 id)
{
    TxPieceVente p;
    if (!xChargerPiece(id, p))
        return false;
    if (!p.EstCommande() || p.EstAchat() || p.EstBrouillon()) {
        Informer(TraduirePhrase("Seule une commande client enregistrée se commande aux fournisseurs."));
        return false;
    }
    if (!ExigerDroit(QStringLiteral("ACHATS.COMMANDES"), dCreer))
        return false;
    const QString question =
        Format(p.TypePiece == QLatin1String("ORCLI")
                   ? Traduire("Commander aux fournisseurs principaux ce qui manque pour l'ordre de réparation %s ?")
                   : Traduire("Commander aux fournisseurs principaux ce qui manque pour la commande %s ?"),
               {p.NumeroAffiche()})
        + QStringLiteral("\n\n")
        + Traduire("Une commande fournisseur par fournisseur, en brouillon, livrée à la société. Pour choisir le "
                   "fournisseur ou les quantités, passez par Ventes ▸ Transfert de documents.");
    if (!Confirmer(TxPhrase::DuProgramme(question), QString(), TxGenreBouton::gbPrimaire))
        return false;
    QVector<qint64> commandes;
    QVector<TxCodeLibelle> sans;
    try {
        // The last argument is filled with the articles that have no main supplier; they are
        // listed for the user whether or not any order was made.
        commandes = TxPiecesVente::CommanderPourCommandes({id}, QStringLiteral("SOCIETE"), sans);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La préparation"), TxObjet::Les(Traduire("commandes aux fournisseurs"))));
        return false;
    }
    QString liste;
    // Eight articles at most are written out, the rest being counted: with 11 of them, eight lines
    // are followed by "… et 3 autres."
    for (int i = 0; i < sans.size() && i < 8; ++i)
        liste += QStringLiteral("\n• ") + sans[i].Code + QStringLiteral(" – ") + sans[i].Libelle;
    if (sans.size() > 8)
        liste += QStringLiteral("\n")
                 + Denombrer(int(sans.size() - 8), QStringLiteral("… et %d autre."), QStringLiteral("… et %d autres."));
    if (!sans.isEmpty())
        liste = QStringLiteral("\n\n") + Traduire("Sans fournisseur principal, à commander à la main :") + liste;
    if (commandes.isEmpty()) {
        Informer(TxPhrase::DuProgramme(Traduire("Rien n'a été commandé : rien ne manque, ou aucun article n'a de fournisseur principal.")
                 + liste));
        return false;
    }
    Informer(TxPhrase::DuProgramme(Format(TraduirePluriel(QStringLiteral("%d commande fournisseur créée en brouillon ; elle s'ouvre maintenant."),
                                    QStringLiteral("%d commandes fournisseurs créées en brouillon ; elles s'ouvrent "
                                                   "depuis Achats ▸ Commandes, la première maintenant."),
                                    int(commandes.size())),
                    {int(commandes.size())})
             + liste));
    // The orders exist by now, so a missing hook only means that the first one is not opened; the
    // result stays true.
    if (SurOuvrirFiche)
        OuvrirDocument(QStringLiteral("CDEFOU"), QString::number(commandes.first()));
    return true;
}

// ----- Menu

TxMenuTransfert::TxMenuTransfert() : FMenu(new QMenu) {}

// The menu is created without a parent widget, so nothing else would delete it.
TxMenuTransfert::~TxMenuTransfert() { delete FMenu; }

// An entry's tag is its position in FCodes, and Clic uses it to find the code again. Codes and
// entries must therefore be added together; separators take no tag. A separator asked for on an
// empty menu is skipped, so the menu does not begin with one.
void TxMenuTransfert::Ajouter(const QString& code, const QString& libelle, bool separateur)
{
    if (separateur && !FMenu->actions().isEmpty())
        FMenu->addSeparator();
    FCodes << code;
    const int tag = int(FCodes.size()) - 1;
    QAction* a = FMenu->addAction(libelle);
    a->setData(tag);
    connect(a, &QAction::triggered, this, [this, tag] { Clic(tag); });
}

// The stored state is replaced only after the document has loaded, so a failed load leaves the
// previous entries and their source consistent. The source is kept for Clic, which runs later,
// once an entry is triggered.
void TxMenuTransfert::Ouvrir(qint64 idOrigine, const QString& cleDroit, int x, int y, bool avecCopie,
                             const std::function<void()>& apres)
{
    TxPieceVente p;
    if (!xChargerPiece(idOrigine, p))
        return;
    FId = idOrigine;
    FPiece = p;
    FCleDroit = cleDroit;
    FApres = apres;
    FCodes.clear();
    FMenu->clear();
    // Only what the account may create is offered; nothing left, the one
    // refusal names the first it may not.
    QString refusee;
    // Deposit invoices are left out of this menu by the false argument.
    const QVector<TxCodeLibelle> cibles = CiblesPermises(xCiblesTransfert(p, false), refusee);
    for (const TxCodeLibelle& c : cibles)
        Ajouter(c.Code, c.Libelle, false);
    if (p.EstCommande() && !p.EstAchat() && !p.EstBrouillon()) {
        const QString commandes = QStringLiteral("ACHATS.COMMANDES");
        if (Autorise(commandes, dCreer))
            Ajouter(QStringLiteral("ACHAT:CDEFOU"), Traduire("En commande(s) fournisseur(s), par fournisseur principal"), true);
        else if (refusee.isEmpty())
            refusee = commandes;
    }
    // Picking lines makes sense only if at least one target is both possible and permitted.
    if (!cibles.isEmpty())
        Ajouter(QStringLiteral("LIGNES"), Traduire("Ligne à ligne…"), true);
    if (avecCopie) {
        if (Autorise(cleDroit, dCreer))
            Ajouter(QStringLiteral("COPIE"),
                    Format(Traduire("Copier en nouveau %s"), {Minuscules(TxPiecesVente::LibelleType(p.TypePiece))}), true);
        else if (refusee.isEmpty())
            refusee = cleDroit;
    }
    // An empty menu is not shown; a message explains why. A missing right takes precedence over
    // the general statement that nothing can be transferred, because it is the more precise cause.
    if (FCodes.isEmpty()) {
        if (!refusee.isEmpty())
            MontrerRefusDroit(refusee, dCreer);
        else
            Informer(TxPhrase::DuProgramme(MessageRien()));
        return;
    }
    OuvrirMenu(FMenu, x, y);
}

void TxMenuTransfert::Clic(int tag)
{
    if (tag < 0 || tag >= FCodes.size())
        return;
    const QString code = FCodes[tag];
    bool fait = false;
    // The purchase orders are handled before the reread, as that function loads the document by id
    // itself and can do without the hook.
    if (code == QLatin1String("ACHAT:CDEFOU"))
        fait = xCommanderAuxFournisseurs(FId);
    else if (!SurOuvrirFiche || FPiece.Id != FId || !RelirePiece(FPiece))
        fait = false;
    else if (code == QLatin1String("COPIE"))
        fait = xTransfererPiece(FPiece, code, {}, FCleDroit);
    else if (code == QLatin1String("LIGNES"))
        fait = TransfererLigneALigne(FPiece, FCleDroit);
    else
        fait = TransfererVers(FPiece, code, FCleDroit);
    // The callback runs only after something was done, so a refusal or a cancelled dialog does not
    // trigger the caller's follow-up.
    if (fait && FApres)
        FApres();
}

namespace {

TxMenuTransfert* LeMenu = nullptr;

// With the application, while its widgets may still be freed.
void LibererMenu()
{
    // Resetting the pointer matters as much as the deletion: a later call to MenuTransfert would
    // otherwise return a freed object.
    delete LeMenu;
    LeMenu = nullptr;
}

} // namespace

// Created on first use, because a QMenu needs the application to exist. The clean-up is registered
// with the creation, and Qt runs it when the application object is destroyed, which is earlier
// than static destruction.
TxMenuTransfert& MenuTransfert()
{
    if (!LeMenu) {
        LeMenu = new TxMenuTransfert;
        qAddPostRoutine(LibererMenu);
    }
    return *LeMenu;
}

void xOuvrirMenuTransfert(qint64 idOrigine, const QString& cleDroit, int x, int y, bool avecCopie,
                          const std::function<void()>& apres)
{
    MenuTransfert().Ouvrir(idOrigine, cleDroit, x, y, avecCopie, apres);
}

// ----- Line-by-line dialog

TxDialogueTransformation* TxDialogueTransformation::Courant = nullptr;

namespace {

// Logical columns, independent of what is shown. Quotes have no remainder and no settling column,
// so a displayed index has to go through ColonneLogique before it is compared with these values.
enum { lgPris, lgRef, lgLib, lgQte, lgDeja, lgReste, lgPrise, lgSolder };

// The heading follows the target, so CibleChangee has to define the columns again at each change.
// Targets outside the table get the neutral heading.
QString TitreDeja(const QString& cible)
{
    static const struct {
        const char* Cible;
        const char* Titre;
    } titres[] = {{"BLCLI", "Déjà livré"},    {"FACCLI", "Déjà facturé"}, {"CDECLI", "Déjà commandé"},
                  {"ORCLI", "Déjà en O.R."}, {"BRCLI", "Déjà retourné"}, {"AVOCLI", "Déjà repris"}};
    for (const auto& t : titres)
        if (cible == QLatin1String(t.Cible))
            return Traduire(QString::fromUtf8(t.Titre));
    return Traduire("Déjà pris");
}

bool Coche(const QString& v) { return !v.isEmpty() && v != QLatin1String("0"); }

} // namespace

// Builds the dialog's working copy, leaving the document itself untouched. The origin flags are
// set before the loop because Disponible reads them to compute each line's initial quantity.
void TxDialogueTransformation::Preparer(const TxPieceVente& piece)
{
    FOrigineCommande = piece.EstCommande() && piece.ResteATransformer() > Epsilon;
    FOrigineDevis = piece.EstDevis();
    FLignes.clear();
    for (const TxLigneVente& l : piece.Lignes) {
        // Lines without a quantity to choose are left out: text, empty lines, lines not included,
        // and those attached to a parent line.
        if (!l.EstArticle() || l.EstVide() || l.NonCompris || l.OrdreParent != 0)
            continue;
        TxLigneAPrendre a;
        a.IdLigne = l.Id;
        a.Reference = l.Reference;
        a.Libelle = l.Libelle;
        a.Quantite = l.Quantite;
        a.Transformee = l.QuantiteTransformee;
        a.Reste = l.Reste();
        a.Solde = l.Solde;
        a.Decimales = DecimalesUnite(l.Unite);
        // Everything available is taken at first. This has to follow the quantity and the
        // remainder, from which it is computed.
        a.Prise = Disponible(a);
        FLignes << a;
    }
}

// The targets named here take the document as a whole: the table is hidden and Choix returns an
// empty list without looking at the lines.
bool TxDialogueTransformation::LigneALigne() const
{
    return FCible != QLatin1String("COPIE") && FCible != QLatin1String("ACOCLI") && FCible != QLatin1String("AVACLI")
        && FCible != QLatin1String("ACHAT:CDEFOU");
}

// Taking more than the remainder is accepted from a quote for any target, and from an order with
// something left only towards these two kinds.
bool TxDialogueTransformation::SurLivraisonPermise() const
{
    return FOrigineDevis
        || (FOrigineCommande && (FCible == QLatin1String("BLCLI") || FCible == QLatin1String("FACCLI")));
}

// For a line of 10 with 4 already transformed and 6 remaining, a quote offers 10 again while any
// other document offers 6.
double TxDialogueTransformation::Disponible(const TxLigneAPrendre& l) const
{
    return FOrigineDevis ? l.Quantite : l.Reste;
}

// An index outside the displayed columns gives -1, which LireCellule shows as empty and
// EcrireCellule refuses.
int TxDialogueTransformation::ColonneLogique(int index) const
{
    return index >= 0 && index < FLogiques.size() ? FLogiques[index] : -1;
}

// The order must match FLogiques as set in CibleChangee, otherwise cells would be read and written
// under the wrong heading. The designation takes the room of the two columns a quote lacks: 345 is
// 215 + 70 + 60, so both layouts total 716.
QVector<TxColonneTableau> TxDialogueTransformation::Colonnes() const
{
    QVector<TxColonneTableau> r;
    r << ColonneDePrise("PRIS", QString(), 36, ceCase, false)
      << ColonneDePrise("REF", Traduire("Référence"), 95, ceFige, false)
      << ColonneDePrise("LIB", Traduire("Désignation"), FOrigineDevis ? 345 : 215, ceFige, false)
      << ColonneDePrise("QTE", Traduire("Quantité"), 70, ceFige, true)
      << ColonneDePrise("DEJA", TitreDeja(FCible), 85, ceFige, true);
    if (!FOrigineDevis)
        r << ColonneDePrise("RESTE", Traduire("Reste"), 70, ceFige, true);
    r << ColonneDePrise("PRISE", Traduire("À prendre"), 85, ceNombre, true);
    if (!FOrigineDevis)
        r << ColonneDePrise("SOLDER", Traduire("Solder"), 60, ceCase, false);
    return r;
}

// The target is stored first because the tests and headings below depend on it. The controls are
// optional, so the quantities and columns can be worked out without a window.
void TxDialogueTransformation::CibleChangee(const QString& cible)
{
    FCible = cible;
    // Quantities typed above the remainder are cut back when the new target does not accept them:
    // 8 taken with 6 remaining becomes 6. Returning to the former target does not bring the 8
    // back.
    if (!SurLivraisonPermise())
        for (TxLigneAPrendre& l : FLignes)
            if (l.Prise > l.Reste)
                l.Prise = l.Reste;
    FLogiques = FOrigineDevis ? QVector<int>{lgPris, lgRef, lgLib, lgQte, lgDeja, lgPrise}
                              : QVector<int>{lgPris, lgRef, lgLib, lgQte, lgDeja, lgReste, lgPrise, lgSolder};
    if (FTab) {
        FTab->setVisible(LigneALigne());
        FTab->DefinirColonnes(Colonnes());
        FTab->SetNbLignes(int(FLignes.size()));
    }
    if (FBtOk)
        FBtOk->setEnabled(true);
    Rafraichir();
}

QString TxDialogueTransformation::Nombre(const TxLigneAPrendre& l, double v) const
{
    return FormaterQuantite(v, l.Decimales);
}

QString TxDialogueTransformation::LireCellule(int ligne, int colonne) const
{
    if (ligne < 0 || ligne >= FLignes.size())
        return {};
    const TxLigneAPrendre& l = FLignes[ligne];
    switch (ColonneLogique(colonne)) {
    case lgPris:
        return l.Prise > Epsilon ? QStringLiteral("1") : QString();
    case lgRef:
        return l.Reference;
    case lgLib:
        return l.Libelle;
    case lgQte:
        return Nombre(l, l.Quantite);
    case lgDeja:
        return l.Transformee > Epsilon ? Nombre(l, l.Transformee) : QString();
    case lgReste:
        return l.Solde ? Traduire("soldé") : Nombre(l, l.Reste);
    case lgPrise:
        return l.Prise > Epsilon ? Nombre(l, l.Prise) : QString();
    case lgSolder:
        // The box shows the state that will result: ticked for a line already settled unless it is
        // being reopened, and for one about to be settled.
        return (l.Solde && !l.Desolder) || l.Solder ? QStringLiteral("1") : QString();
    default:
        return {};
    }
}

// False rejects the entry, with the reason in message when there is one to give, and leaves the
// line unchanged. An accepted entry refreshes the whole display, since the tick, the quantity and
// the explanation depend on each other.
bool TxDialogueTransformation::EcrireCellule(int ligne, int colonne, const QString& valeur, QString& message)
{
    if (ligne < 0 || ligne >= FLignes.size())
        return false;
    TxLigneAPrendre& l = FLignes[ligne];
    switch (ColonneLogique(colonne)) {
    case lgPris:
        if (Coche(valeur)) {
            // Ticking takes what is available, so an exhausted line cannot be ticked. Where
            // over-delivery is allowed, the message points to typing a quantity, which goes
            // through the other column.
            if (Disponible(l) <= Epsilon) {
                message = SurLivraisonPermise()
                              ? Traduire("Plus rien à prendre sur cette ligne : tapez une quantité pour sur-livrer.")
                              : Traduire("Plus rien à prendre sur cette ligne.");
                return false;
            }
            l.Prise = Disponible(l);
        } else
            l.Prise = 0;
        break;
    case lgPrise: {
        double v = 0;
        if (!LireQuantitePrise(valeur, v, message))
            return false;
        // The tolerance absorbs rounding: with 6 remaining, 6.00004 passes and 7 is refused.
        if (!SurLivraisonPermise() && v > l.Reste + Epsilon) {
            message = Format(Traduire("Il ne reste que %s à prendre sur cette ligne."), {Nombre(l, l.Reste)});
            return false;
        }
        l.Prise = v;
        break;
    }
    case lgSolder:
        // One box serves two requests. On a line already settled, clearing it asks for a
        // reopening; on any other, ticking it asks for a settlement. The stored state itself does
        // not change until the transfer is carried out.
        if (l.Solde)
            l.Desolder = !Coche(valeur);
        else
            l.Solder = Coche(valeur);
        break;
    default:
        return false;
    }
    Rafraichir();
    return true;
}

void TxDialogueTransformation::ToutPrendre()
{
    for (TxLigneAPrendre& l : FLignes)
        l.Prise = Disponible(l);
    Rafraichir();
}

void TxDialogueTransformation::Rien()
{
    for (TxLigneAPrendre& l : FLignes)
        l.Prise = 0;
    Rafraichir();
}

// Targets that take the whole document are explained first, since the counts below concern picked
// lines only. The text is computed again at each change of target or cell, so it describes the
// current choice.
QString TxDialogueTransformation::Explication() const
{
    if (FCible == QLatin1String("ACHAT:CDEFOU"))
        return Traduire("Une commande fournisseur par fournisseur principal des articles à livrer : la boîte « Commander "
                        "aux fournisseurs » montre le manque et ce qui est proposé, et laisse affecter un fournisseur. "
                        "La commande client reste ce qu'elle est.");
    if (FCible == QLatin1String("COPIE"))
        return Traduire("Une copie : un brouillon neuf du même type, avec les mêmes lignes, sans lien avec celle-ci.");
    if (FCible == QLatin1String("ACOCLI"))
        return Traduire("Une facture d'acompte : une ligne, l'acompte demandé sur ce document ; la facture qui suivra "
                        "le déduira.");
    if (!LigneALigne())
        return Traduire("Un avoir d'acompte : la facture d'acompte reprise telle quelle.");
    int p = 0, s = 0, o = 0;
    for (const TxLigneAPrendre& l : FLignes) {
        if (l.Prise > Epsilon)
            ++p;
        if (l.Solder)
            ++s;
        // Over-delivery is counted against the remainder, and mentioned only for sources other
        // than quotes, which return earlier.
        if (l.Prise > l.Reste + Epsilon)
            ++o;
    }
    if (FOrigineDevis)
        return p > 0 ? Denombrer(p,
                                 QStringLiteral("%d ligne prise. Un devis se transfère autant de fois qu'on veut : "
                                                "celui-ci restera disponible."),
                                 QStringLiteral("%d lignes prises. Un devis se transfère autant de fois qu'on veut : "
                                                "celui-ci restera disponible."))
                     : Traduire("Un devis se transfère autant de fois qu'on veut, en entier par défaut : cochez les "
                                "lignes, ou Tout prendre ; tapez une quantité pour n'en prendre qu'une partie.");
    QString t = p > 0 || s > 0
                    ? Denombrer(p, QStringLiteral("%d ligne prise ; ce qui reste se transformera plus tard."),
                                QStringLiteral("%d lignes prises ; ce qui reste se transformera plus tard."))
                    : Traduire("Cochez les lignes à prendre, ou Tout prendre ; tapez une quantité pour n'en prendre "
                               "qu'une partie. Les lignes de texte suivent, le pied aussi la première fois.");
    if (o > 0)
        t += u' '
            + Denombrer(o, QStringLiteral("Sur-livraison sur %d ligne, au-delà du reste de la commande."),
                        QStringLiteral("Sur-livraison sur %d lignes, au-delà du reste de la commande."));
    if (s > 0)
        t += u' '
            + Denombrer(s, QStringLiteral("%d ligne à solder : son reste ne se livrera plus."),
                        QStringLiteral("%d lignes à solder : leur reste ne se livrera plus."));
    return t;
}

// Turns the working lines into the list that xTransfererPiece expects. Lines left at zero without
// a settling request are omitted, and a choice with nothing in it is refused with a message.
bool TxDialogueTransformation::Choix(QVector<TxChoixTransformation>& choix, QString& refus) const
{
    choix.clear();
    refus.clear();
    if (!LigneALigne())
        return true;
    int prises = 0;
    bool telQuel = true;
    for (const TxLigneAPrendre& l : FLignes) {
        if (l.Prise > Epsilon)
            ++prises;
        // Any departure from what was available, upwards or downwards, means that the lines must
        // be listed one by one.
        if (std::fabs(l.Prise - Disponible(l)) > Epsilon || l.Solder || l.Desolder)
            telQuel = false;
        if (l.Prise > Epsilon || l.Solder || l.Desolder)
            choix.push_back({l.IdLigne, l.Prise > Epsilon ? l.Prise : 0, l.Solder, l.Desolder});
    }
    if (prises == 0 && choix.isEmpty()) {
        refus = Traduire("Prenez au moins une ligne, soldez-en une, ou dé-soldez-en une.");
        return false;
    }
    // A choice equal to the default is sent as an empty list, meaning the whole document. Lines
    // with 6 and 3 remaining, both fully taken, give no entry; lowering the first to 5 gives two,
    // with 5 and 3.
    if (telQuel)
        choix.clear();
    return true;
}

// Each unit is queried once per dialog and then answered from FUnites, the -1 of an unknown code
// included. Codes are trimmed and put in capitals first, so variants of one code share an entry. A
// line without a unit gets -1 without a query.
int TxDialogueTransformation::DecimalesUnite(const QString& code)
{
    const QString c = Rogner(code).toUpper();
    if (c.isEmpty())
        return -1;
    const auto it = FUnites.constFind(c);
    if (it != FUnites.constEnd())
        return *it;
    const int d =
        Connexion().ScalaireEntier(QStringLiteral("SELECT DECIMALES FROM UNITES_MESURE WHERE CODE = ?"), {c}, -1);
    FUnites.insert(c, d);
    return d;
}

void TxDialogueTransformation::Rafraichir()
{
    if (FTab)
        FTab->Rafraichir();
    if (FEti)
        FEti->SetTexte(Explication());
}

// The results are cleared first, and the target is written only when the choice is accepted, so a
// cancelled dialog returns an empty target.
bool xChoisirTransformation(const TxPieceVente& piece, QString& cible, QVector<TxChoixTransformation>& choix)
{
    cible.clear();
    choix.clear();
    QString refusee;
    const QVector<TxCodeLibelle> toutes = xCiblesTransfert(piece, true);
    const QVector<TxCodeLibelle> cibles = CiblesPermises(toutes, refusee);
    if (cibles.isEmpty()) {
        if (!refusee.isEmpty())
            MontrerRefusDroit(refusee, dCreer);
        else
            Informer(TxPhrase::DuProgramme(MessageRien()));
        return false;
    }
    // Declared before the window, hence destroyed after it: the callbacks installed below hold a
    // reference to this object and must not outlive it.
    TxDialogueTransformation d;
    d.Preparer(piece);
    std::unique_ptr<TxFenetreDialogue> form(CreerFenetreDialogue(
        Format(Traduire("Transférer %s %s, ligne à ligne"),
               {Minuscules(TxPiecesVente::LibelleType(piece.TypePiece)), piece.NumeroAffiche()}),
        820, 560));
    d.FForm = form.get();
    d.FListe = xPlacer(new TZov_ListeDeroulante, form.get(), 20, 12, 340, 55);
    d.FListe->SetTitre(Traduire("En quoi ?"));
    d.FListe->SetAvecVide(false);
    d.FListe->SetAvecCode(false);
    d.FListe->Definir(cibles);
    d.FListe->SetValeur(cibles.first().Code);
    d.FEti = EtiquetteDePrise(form.get(), 380, 14, 420, 58);
    d.FTab = TableauDePrise(
        form.get(), 20, 80, 780, 370, Traduire("Rien à prendre : ce document n'a pas de ligne d'article."),
        [&d](int r, int c) { return d.LireCellule(r, c); },
        [&d](int r, int c, const QString& v, QString& m) { return d.EcrireCellule(r, c, v, m); });
    d.FBtOk = BoutonsDePrise(form.get(), 496, 550, 670, Traduire("Transférer"), [&d] { d.ToutPrendre(); },
                             [&d] { d.Rien(); });
    d.FListe->OnSelection = [&d](QObject*) { d.CibleChangee(d.FListe->Valeur()); };
    // Called by hand because the handler was attached after the first value had been set; without
    // this the table would open with no columns.
    d.CibleChangee(d.FListe->Valeur());
    d.FListe->setFocus();
    TxDialogueTransformation::Courant = &d;
    // Clears the shared pointer on every way out, exceptions included, as it refers to an object
    // on this stack frame.
    struct Fin {
        ~Fin() { TxDialogueTransformation::Courant = nullptr; }
    } fin;
    // Returning false from the confirmation keeps the dialog going, so a refused choice can be
    // corrected without losing what was typed.
    return MontrerPrise(form.get(), d.FTab, [&] {
        d.FCible = d.FListe->Valeur();
        QString refus;
        if (!d.Choix(choix, refus)) {
            Alerter(TxPhrase::DuProgramme(refus));
            return false;
        }
        cible = d.FCible;
        return true;
    });
}

TxColonneTableau ColonneDePrise(const char* cle, const QString& titre, int largeur, TxTypeCellule type, bool droite)
{
    TxColonneTableau c = ColonneTableau(QLatin1String(cle), titre, largeur, type);
    // Four decimals, in step with the tolerance used when quantities are compared.
    c.Decimales = 4;
    c.Droite = droite;
    return c;
}

// Zero is accepted and amounts to taking nothing. The limit set by the remainder is left to the
// caller, which knows the line and the target.
bool LireQuantitePrise(const QString& valeur, double& quantite, QString& message)
{
    if (!LireNombre(valeur, quantite)) {
        message = Traduire("Un nombre est attendu.");
        return false;
    }
    if (quantite < 0) {
        message = Traduire("Une quantité n'est pas négative.");
        return false;
    }
    return true;
}

TZov_Etiquette* EtiquetteDePrise(QWidget* parent, int x, int y, int largeur, int hauteur)
{
    auto* e = xPlacer(new TZov_Etiquette, parent, x, y, largeur, hauteur);
    e->SetRole(TxRoleTexte::rtFaible);
    e->SetMultiligne(true);
    return e;
}

TZov_Tableau* TableauDePrise(QWidget* parent, int x, int y, int largeur, int hauteur, const QString& messageVide,
                             const std::function<QString(int, int)>& lire,
                             const std::function<bool(int, int, const QString&, QString&)>& ecrire)
{
    auto* t = xPlacer(new TZov_Tableau, parent, x, y, largeur, hauteur);
    t->SetLignesLibres(false);
    t->SetEntreeAvance(true);
    t->SetMessageVide(messageVide);
    // The callbacks are captured by value, because the table keeps them after this function has
    // returned.
    t->OnLireCellule = [lire](QObject*, int r, int c) { return lire(r, c); };
    t->OnEcrireCellule = [ecrire](QObject*, int r, int c, const QString& v, QString& m) { return ecrire(r, c, v, m); };
    t->OnCelluleFigee = [](QObject*, int, int) { return false; };
    return t;
}

// The first two buttons only run their callback and carry no modal result, so the window stays
// open; the other two end the dialog with mrCancel and mrOk. The last one is returned so that the
// caller can enable or disable it.
TZov_Bouton* BoutonsDePrise(QWidget* parent, int y, int xAnnuler, int xOk, const QString& libelleOk,
                            const std::function<void()>& toutPrendre, const std::function<void()>& rien)
{
    AjouterBouton(parent, Traduire("Tout prendre"), 20, y, 130, TxGenreBouton::gbSecondaire)->OnClick =
        [toutPrendre](QObject*) { toutPrendre(); };
    AjouterBouton(parent, Traduire("Rien"), 160, y, 90, TxGenreBouton::gbSecondaire)->OnClick =
        [rien](QObject*) { rien(); };
    AjouterBouton(parent, Traduire("Annuler"), xAnnuler, y, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    TZov_Bouton* ok = ToucheEnregistrer(AjouterBouton(parent, libelleOk, xOk, y, 130, TxGenreBouton::gbPrimaire));
    ok->SetModalResult(mrOk);
    return ok;
}

// The window is shown again until the user cancels or the confirmation succeeds. The cell being
// typed is validated first, so that confirmer sees its value; if the cell is refused, confirmer is
// not called.
bool MontrerPrise(TxFenetreDialogue* form, TZov_Tableau* tab, const std::function<bool()>& confirmer)
{
    for (;;) {
        if (MontrerModal(form) != mrOk)
            return false;
        if (tab->ValiderSaisie() && confirmer())
            return true;
    }
}

} // namespace zov
