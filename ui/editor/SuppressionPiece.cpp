/*
 * Carries a stored document through deletion or cancellation: it checks that the request applies,
 * gathers facts, puts them into French sentences, asks, then calls the document service. For a
 * deletion, the same facts feed both the text and the dialog, and the dialog's controls are found
 * again by object name to fill the options of the service call. Texts are built apart from the
 * windows, so wording and questions can be followed without opening anything. An invoice that is
 * not the last of its series leaves this path and is offered a modification or a credit note
 * instead. Failures of the final service call are shown to the user and come back as false.
 */
#include "ui/editor/SuppressionPiece.h"
#include "core/Types.h"
#include "ui/editor/ReglesEditeur.h"
#include "ui/editor/Transformation.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/RechercheEnregistrement.h"
#include "data/documents/RetouchesPiece.h"
#include "data/payments/Financier.h"
#include "data/reference/FormatMonnaie.h"
#include "data/vehicles/VehiculesDocuments.h"
#include "ui/forms/Fiche.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Theme.h"

#include <QDate>

namespace zov {

namespace {

QString Jour(DateHeure d) { return d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); }
QString Ttc(const TxPieceVente& p) { return FormaterNombre(p.TotalTtc.VersDouble(), 2); }
bool Feminin(const TxPieceVente& p) { return TxPiecesVente::EstFeminin(p.TypePiece); }
// Masculine or feminine sentence by the deleted document's kind.
QString Genre(const TxPieceVente& p, const char* feminin, const char* masculin)
{
    // Both variants take the same placeholders in the same order, so the caller can format the
    // result without knowing which one was picked. The literals hold accents, hence the explicit
    // UTF-8 conversion before translation.
    return Traduire(QString::fromUtf8(Feminin(p) ? feminin : masculin));
}
// Only these two kinds have their payments looked up, named in the explanation and offered for
// keeping.
bool EstAcompteFacture(const TxPieceVente& p)
{
    return p.TypePiece == QLatin1String("ACOCLI") || p.TypePiece == QLatin1String("ACOFOU");
}

// The dialog's 96-dpi height of a control sized in screen pixels.
int En96(const QWidget* w) { return w->height() * 96 / std::max(1, PixelsParPouce(w)); }

} // namespace

// One unsuitable origin withdraws the choice for the whole group, because the dialog gives a
// single answer that applies to every origin at once. With a delivery note that qualifies and a
// quote together, "ANNULER" is therefore not offered.
bool AnnulationDesOriginesOfferte(const QVector<TxOrigineDe>& origines)
{
    if (origines.isEmpty())
        return false;
    for (const TxOrigineDe& o : origines)
        if (o.TypePiece == QLatin1String("DEVCLI") || o.AutresIssues)
            return false;
    return true;
}

// A failure on the origins or on the series passes through to xSupprimerPiece, which gives up the
// deletion, since the questions and the fate of the number depend on them. The payments and the
// planned work are tolerated as missing: their sentence simply does not appear.
TxFaitsSuppression LireFaitsSuppression(const TxPieceVente& piece)
{
    TxFaitsSuppression f;
    f.Origines = TxPiecesVente::Origines(piece.Id);
    f.Derniere = TxPiecesVente::DerniereDeSerie(piece.Id);
    // The quote's number is kept only when the document covers a period and its direct origin is
    // periodic. An empty number is what later hides the box about giving the period back.
    if (!piece.PeriodeDu.EstVide())
        for (const TxOrigineDe& o : f.Origines)
            if (o.IdPiece == piece.IdPieceOrigine && o.Periodique)
                f.DevisPeriodique = o.Numero;
    if (EstAcompteFacture(piece)) {
        try {
            f.Reglements = TxPiecesVente::ReglementsAffectes(piece.Id);
        } catch (const std::exception&) {
            // A half-filled or failed list counts as no payments, so neither the sentence nor the
            // box about them is shown.
            f.Reglements.clear();
        }
    }
    f.Travaux = xTexteTravaux(piece);
    return f;
}

// The text is assembled in a fixed order: what the document is, what its removal gives back, then
// on a new line what becomes of its number, the trace in the log and the payments. It reads
// nothing from the database itself; everything comes from the document and the facts passed in.
QString TexteSuppression(const TxPieceVente& piece, const TxFaitsSuppression& faits)
{
    const QString nom = Capitaliser(TxPiecesVente::NomType(piece.TypePiece, 0));
    const QString numero = piece.NumeroAffiche();
    QString t = piece.RegimeProvisoire()
        ? Genre(piece, "%s %s du %s, %s TTC, est provisoire : elle peut être supprimée.",
                "%s %s du %s, %s TTC, est provisoire : il peut être supprimé.")
        : Genre(piece, "%s %s du %s, %s TTC : rien n'en est issu, elle peut être supprimée.",
                "%s %s du %s, %s TTC : rien n'en est issu, il peut être supprimé.");
    // The four values follow the placeholders of all four sentences above: kind, number, date,
    // total. A reworded sentence has to keep that order.
    t = Format(t, {nom, numero, Jour(piece.DatePiece), Ttc(piece)});
    if (piece.BougeLeStock())
        t += u' ' + Traduire("Ses mouvements de stock seront annulés : le stock revient.");
    if (!piece.AcomptesFactures.EstNul())
        t += u' ' + Traduire("Les acomptes qu'elle déduisait redeviennent déductibles.");
    if (!faits.Travaux.isEmpty())
        t += u' ' + faits.Travaux;
    t += u'\n';
    // Three endings for the number, tested in this order. The last of a series vanishes and frees
    // its number; a document outside invoicing vanishes too but its number is lost; any other
    // stays listed at zero, cancelled, so that the series has no hole. For FA000012 with FA000013
    // after it, the third sentence applies unless the document is outside invoicing.
    if (faits.Derniere)
        t += Format(Genre(piece, "Dernière de sa série : elle disparaît, et le numéro %s resservira.",
                          "Dernier de sa série : il disparaît, et le numéro %s resservira."),
                    {numero});
    else if (piece.HorsFacturation())
        t += Format(Genre(piece, "%s n'est pas la dernière de sa série : elle disparaît quand même, et son numéro ne resservira pas.",
                          "%s n'est pas le dernier de sa série : il disparaît quand même, et son numéro ne resservira pas."),
                    {numero});
    else
        t += Format(Genre(piece, "%s n'est pas la dernière de sa série : jamais de trou, elle restera dans la liste, à zéro, annulée.",
                          "%s n'est pas le dernier de sa série : jamais de trou, il restera dans la liste, à zéro, annulé."),
                    {numero});
    t += u' ' + Traduire("La suppression est tracée dans le journal.");
    // The kind is tested again because the facts are a plain structure that a caller can fill
    // without LireFaitsSuppression.
    if (EstAcompteFacture(piece) && !faits.Reglements.isEmpty()) {
        QStringList liste;
        // Each payment reads "number du date (amount)", and the entries are joined by commas into
        // the single placeholder of the sentence below.
        for (const TxReglementPiece& r : faits.Reglements)
            liste << Format(QStringLiteral("%s du %s (%s)"),
                            {r.Numero, Jour(r.DateReglement), FormaterMontantSymbole(r.Montant)});
        t += u'\n'
            + Format(faits.Reglements.size() > 1 ? Traduire("Ses règlements %s seront supprimés avec elle.")
                                                 : Traduire("Son règlement %s sera supprimé avec elle."),
                     {liste.join(QStringLiteral(", "))});
    }
    return t;
}

QString TitreSuppression(const TxPieceVente& piece)
{
    return Format(Traduire("Supprimer %s %s"), {TxPiecesVente::NomType(piece.TypePiece, 0), piece.NumeroAffiche()});
}

// The plural of the question follows the number of origins, like the title of the list and the
// wording of its items.
QString QuestionOrigines(const TxPieceVente& piece, const QVector<TxOrigineDe>& origines)
{
    return Format(origines.size() > 1 ? Traduire("%s vient %s. Que faire de ces documents ?")
                                      : Traduire("%s vient %s. Que faire de ce document ?"),
                  {Capitaliser(TxPiecesVente::NomType(piece.TypePiece, 4)), TxPiecesVente::TexteOrigines(origines, false)});
}

// The codes are a contract with xSupprimerPiece, which compares the chosen one with "LAISSER" and
// "ANNULER" and takes anything else as reopening. A code renamed here alone would silently turn
// into a reopening. An empty list is accepted and gives the masculine wording, as the first origin
// is read only after the list is known not to be empty.
QVector<TxCodeLibelle> ChoixOrigines(const QVector<TxOrigineDe>& origines)
{
    // Plural for two or more origins, else by the one origin's kind.
    const int forme = origines.size() > 1 ? 0 : (!origines.isEmpty() && TxPiecesVente::EstFeminin(origines[0].TypePiece)) ? 1 : 2;
    // The form number is fixed once for the whole list: 0 plural, 1 feminine, 2 masculine. Two
    // feminine origins thus give 0, a single one gives 1.
    auto choix = [forme](const char* pluriel, const char* feminin, const char* masculin) {
        return Traduire(QString::fromUtf8(forme == 0 ? pluriel : forme == 1 ? feminin : masculin));
    };
    QVector<TxCodeLibelle> r;
    r.append({QStringLiteral("ROUVRIR"),
              choix("Les rouvrir : elles redeviennent transférables ou facturables (leur stock est déjà sorti)",
                    "La rouvrir : elle redevient transférable ou facturable (son stock est déjà sorti)",
                    "Le rouvrir : il redevient transférable ou facturable (son stock est déjà sorti)")});
    r.append({QStringLiteral("LAISSER"),
              choix("Les laisser prises : plus rien à en tirer (une facture directe sortirait le stock une seconde fois)",
                    "La laisser prise : plus rien à en tirer (une facture directe sortirait le stock une seconde fois)",
                    "Le laisser pris : plus rien à en tirer (une facture directe sortirait le stock une seconde fois)")});
    if (AnnulationDesOriginesOfferte(origines))
        r.append({QStringLiteral("ANNULER"),
                  choix("Les annuler aussi : leur stock revient, leur commande reprend ses quantités",
                        "L'annuler aussi : son stock revient, elle reprend ses quantités",
                        "L'annuler aussi : son stock revient, sa commande reprend ses quantités")});
    return r;
}

// The hole is tested before the disappearance, so a result carrying both flags says that the
// number will not come back rather than promising it to the next document. With neither flag, the
// document stayed in the list at zero.
QString TexteResultatSuppression(const TxPieceVente& piece, const TxResultatSuppression& resultat)
{
    const QString nom = Capitaliser(TxPiecesVente::NomType(piece.TypePiece, 0));
    QString t;
    if (resultat.Trou)
        t = Genre(piece, "%s %s est supprimée. Son numéro ne resservira pas.", "%s %s est supprimé. Son numéro ne resservira pas.");
    else if (resultat.Disparue)
        t = Genre(piece, "%s %s est supprimée. Le numéro resservira à la prochaine.",
                  "%s %s est supprimé. Le numéro resservira au prochain.");
    else
        t = Genre(piece, "%s %s reste dans la liste, à zéro, annulée : elle n'était pas la dernière de sa série.",
                  "%s %s reste dans la liste, à zéro, annulé : il n'était pas le dernier de sa série.");
    // The number comes from the service's result, while the kind and the gender come from the
    // document as it was read before the deletion.
    t = Format(t, {nom, resultat.Numero});
    if (!resultat.ReglementsSupprimes.isEmpty())
        t += u' ' + Format(Traduire("Règlement supprimé avec elle : %s."), {resultat.ReglementsSupprimes});
    if (!resultat.ReglementsGardes.isEmpty())
        t += u' ' + Format(Traduire("Règlement gardé, au crédit du tiers : %s."), {resultat.ReglementsGardes});
    return t;
}

// Controls are stacked downwards with y as the running position, and a question without matching
// facts creates no control at all. xSupprimerPiece relies on that: a control it cannot find leaves
// the option at its default. The object names set here must stay equal to the ones it searches.
std::unique_ptr<TxFenetreDialogue> CreerDialogueSuppression(const TxPieceVente& piece, const TxFaitsSuppression& faits)
{
    std::unique_ptr<TxFenetreDialogue> f(CreerFenetreDialogue(TitreSuppression(piece), 760, 200));
    TZov_Etiquette* texte = AjouterEtiquette(f.get(), TexteSuppression(piece, faits), 20, 12, 720, TxRoleTexte::rtCorps);
    // The text wraps to a varying height, so what follows is placed from its measured height
    // brought back to 96 dpi. A label 150 pixels high on a 144-dpi screen counts as 100, which
    // puts the next control at 130.
    int y = En96(texte) + 30;
    if (!faits.Origines.isEmpty()) {
        TZov_Etiquette* question = AjouterEtiquette(f.get(), QuestionOrigines(piece, faits.Origines), 20, y, 720,
                                                    TxRoleTexte::rtTitre);
        // The label is placed again with a set height of 40, so that the list can sit at y + 42
        // whatever the length of the question.
        xPlacer(question, f.get(), 20, y, 720, 40);
        auto* liste = xPlacer(new TZov_ListeDeroulante, f.get(), 20, y + 42, 720, 55);
        liste->setObjectName(QStringLiteral("Origines"));
        liste->SetTitre(faits.Origines.size() > 1 ? Traduire("Les origines") : Traduire("L'origine"));
        liste->SetAvecVide(false);
        liste->SetAvecCode(false);
        liste->Definir(ChoixOrigines(faits.Origines));
        // Reopening is chosen beforehand, and the list has no empty item, so that leaving it
        // untouched still gives a definite answer.
        liste->ChoisirCode(QStringLiteral("ROUVRIR"));
        y += 106;
    }
    if (!faits.DevisPeriodique.isEmpty()) {
        auto* periode = xPlacer(new TZov_Case, f.get(), 20, y, 720, 24);
        periode->setObjectName(QStringLiteral("Periode"));
        periode->SetLibelle(Format(Traduire("Rendre la période du %s au %s facturable à nouveau sur le devis %s"),
                                   {Jour(piece.PeriodeDu), Jour(piece.PeriodeAu), faits.DevisPeriodique}));
        // The period is given back unless the user clears the box.
        periode->SetCoche(true);
        y += 34;
    }
    if (!faits.Reglements.isEmpty()) {
        auto* garder = xPlacer(new TZov_Case, f.get(), 20, y, 720, 24);
        garder->setObjectName(QStringLiteral("Reglements"));
        garder->SetLibelle(Traduire("Garder le règlement au lieu de le supprimer : il reste au crédit du tiers"));
        y += 34;
    }
    // With y at 100 after the text, the list adds 106, each box 34 and this margin 6: all three
    // questions put the buttons at 280.
    y += 6;
    AjouterBouton(f.get(), Traduire("Annuler"), 470, y, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    AjouterBouton(f.get(), Traduire("Supprimer"), 590, y, 150, TxGenreBouton::gbDanger)->SetModalResult(mrOk);
    const int ppp = PixelsParPouce(nullptr);
    // The final height is known only now; the 200 passed at creation is a provisional value.
    f->setFixedSize(Echelle(760, ppp), Echelle(y + Mesures().HauteurBouton + 16, ppp));
    return f;
}

// The sentence is information, so a failed lookup must not stop a deletion. xSupprimerBrouillon
// also calls this outside any try block and counts on a failed lookup coming back as an empty
// text.
QString xTexteTravaux(const TxPieceVente& piece)
{
    if (piece.EstAchat())
        return {};
    try {
        return AvisSuppressionTravaux(piece.Id);
    } catch (const std::exception&) {
        return {};
    }
}

// The steps go from the cheapest refusal to the irreversible call: applicability, invoice order,
// the service's own reason, the facts, the user's answer, then the deletion. Every way out before
// the service succeeds returns false, so the caller can refresh its view on true alone. Drafts are
// turned away here and go through xSupprimerBrouillon.
bool xSupprimerPiece(const TxPieceVente& piece, const QString& cleDroit)
{
    if (!piece.Existant || piece.Id <= 0 || piece.EstBrouillon())
        return false;
    TxFaitsSuppression faits;
    try {
        // The result is false whatever the user picks in that dialog, since modifying the invoice
        // or making a credit note does not delete it. This test comes first so that the user gets
        // these two ways out rather than a bare refusal.
        if (TxPiecesVente::FactureNonDerniere(piece)) {
            xProposerSuiteFacture(piece, cleDroit);
            return false;
        }
        // An empty reason means that the document may go.
        const QString refus = TxPiecesVente::RaisonNonSupprimable(piece);
        if (!refus.isEmpty()) {
            Informer(TxPhrase::DuProgramme(refus));
            return false;
        }
        faits = LireFaitsSuppression(piece);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La suppression"), ObjetDocument(piece)));
        return false;
    }
    TxOptionsSuppression options;
    // With nothing to decide, a plain two-button question is enough. Answer 0 is "Supprimer"; any
    // other result gives up.
    if (faits.Origines.isEmpty() && faits.DevisPeriodique.isEmpty() && faits.Reglements.isEmpty()) {
        const int r = ChoisirParmi(TxPhrase::DuProgramme(TexteSuppression(piece, faits)), {Traduire("Supprimer"), Traduire("Annuler")},
                                   TxGenreDialogue::gdQuestion, TitreSuppression(piece), 1);
        if (r != 0)
            return false;
    } else {
        const std::unique_ptr<TxFenetreDialogue> f = CreerDialogueSuppression(piece, faits);
        if (MontrerModal(f.get()) != mrOk)
            return false;
        if (auto* liste = f->findChild<TZov_ListeDeroulante*>(QStringLiteral("Origines"))) {
            const QString choix = liste->Valeur();
            // Only the two explicit codes lead elsewhere; every other value falls back to
            // reopening, the choice preselected in the dialog.
            options.Origines = choix == QLatin1String("LAISSER")   ? soLaisser
                : choix == QLatin1String("ANNULER") ? soAnnuler
                                                    : soRouvrir;
        }
        if (auto* periode = f->findChild<TZov_Case*>(QStringLiteral("Periode")))
            options.RemettreEcheance = periode->Coche();
        if (auto* garder = f->findChild<TZov_Case*>(QStringLiteral("Reglements")))
            options.GarderReglements = garder->Coche();
    }
    TxResultatSuppression resultat;
    // Named for the wait of the window that asked, should its answer be lost.
    const TxActe acte(ObjetDocumentNomme(piece), TxVerbeEnregistrement::veSupprime, TxPiecesVente::TableDuType(piece.TypePiece),
                      QStringLiteral("ID_PIECE"), QString::number(piece.Id));
    try {
        resultat = TxPiecesVente::SupprimerProvisoire(piece.Id, options);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La suppression"), ObjetDocument(piece)));
        return false;
    }
    Informer(TxPhrase::DuProgramme(TexteResultatSuppression(piece, resultat)));
    return true;
}

// Drafts get a shorter path than xSupprimerPiece: no facts are gathered, no question is put about
// the origins and no report follows the deletion.
bool xSupprimerBrouillon(const TxPieceVente& piece)
{
    if (!piece.Existant || piece.Id <= 0 || !piece.EstBrouillon())
        return false;
    const QString travaux = xTexteTravaux(piece);
    TxOptionsSuppression options;
    options.Origines = soLaisser;
    // The three-way question needs both a period and an origin document; without either, a simple
    // confirmation is asked.
    if (!piece.PeriodeDu.EstVide() && piece.IdPieceOrigine > 0) {
        QString question = Format(Traduire("Ce brouillon couvre la période du %s au %s du devis %s."),
                                  {Jour(piece.PeriodeDu), Jour(piece.PeriodeAu), piece.NumeroOrigine})
            + QStringLiteral("\n\n")
            + Traduire("Rendre cette période facturable à nouveau ? Oui : le devis revient à cette échéance. Non : le "
                       "devis reste avancé. Annuler : ne pas supprimer.");
        if (!travaux.isEmpty())
            question += QStringLiteral("\n\n") + travaux;
        const int r = ChoisirParmi(TxPhrase::DuProgramme(question), {Traduire("Oui"), Traduire("Non"), Traduire("Annuler")},
                                   TxGenreDialogue::gdQuestion, QString(), 2);
        // Answers 0 and 1 both delete the draft and differ only in the period: 0 gives it back to
        // the quote, 1 leaves the quote advanced. Anything else, "Annuler" included, deletes
        // nothing.
        if (r != 0 && r != 1)
            return false;
        options.RemettreEcheance = r == 0;
    } else {
        QString question = Format(Traduire("Supprimer ce brouillon (%s du %s, %s TTC) ?"),
                                  {TxPiecesVente::LibelleType(piece.TypePiece).toLower(), Jour(piece.DatePiece), Ttc(piece)});
        if (!travaux.isEmpty())
            question += QStringLiteral("\n\n") + travaux;
        if (!Confirmer(TxPhrase::DuProgramme(question), {}, TxGenreBouton::gbDanger))
            return false;
    }
    const TxActe acte(ObjetDocumentNomme(piece), TxVerbeEnregistrement::veSupprime, TxPiecesVente::TableDuType(piece.TypePiece),
                      QStringLiteral("ID_PIECE"), QString::number(piece.Id));
    try {
        TxPiecesVente::SupprimerProvisoire(piece.Id, options);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La suppression"), ObjetDocument(piece)));
        return false;
    }
    return true;
}

// Both lookups swallow their failure, so the confirmation can still be shown with the matching
// line left out. Each consequence is added only when it applies, and the closing rule is there in
// every case.
QString xTexteAnnulation(const TxPieceVente& piece)
{
    // One line each: the question, the consequences, an empty line, the rule.
    QStringList lignes{Format(Traduire("Annuler %s %s ?"), {TxPiecesVente::NomType(piece.TypePiece, 0), piece.NumeroAffiche()})};
    int mouvements = 0;
    try {
        // Only movements in state "VALIDE" that this very document caused are counted, matched by
        // kind and id together. Three of them give "Ses 3 mouvements", a single one the singular
        // sentence, none no line.
        mouvements = Connexion().ScalaireEntier(
            QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK WHERE TYPE_DOC_SOURCE = ? AND ID_DOC_SOURCE = ? AND "
                           "ETAT = 'VALIDE'"),
            {piece.TypePiece, piece.Id}, 0);
    } catch (const std::exception&) {
        mouvements = 0;
    }
    if (mouvements > 0)
        lignes << Format(TraduirePluriel(QStringLiteral("• Son mouvement de stock passe Annulé : le stock revient."),
                                         QStringLiteral("• Ses %d mouvements de stock passent Annulé : le stock revient."),
                                         mouvements),
                         {mouvements});
    const QString& k = piece.TypePiece;
    if (k == QLatin1String("CDECLI") || k == QLatin1String("CDEFOU") || k == QLatin1String("ORCLI"))
        lignes << Traduire("• Ses reliquats sont rendus : plus rien n'est attendu pour cette commande.");
    QVector<TxOrigineDe> origines;
    QString nommees;
    try {
        origines = TxPiecesVente::Origines(piece.Id);
        nommees = Capitaliser(TxPiecesVente::TexteOrigines(origines, true));
    } catch (const std::exception&) {
        // The names decide whether the line appears, so clearing them drops it even if the origins
        // themselves had been read.
        nommees.clear();
    }
    if (!nommees.isEmpty())
        lignes << Format(origines.size() > 1 ? Traduire("• %s reprennent ce qui était pris : à transférer de nouveau.")
                                             : Traduire("• %s reprend ce qui était pris : à transférer de nouveau."),
                         {nommees});
    lignes << QString()
           << Traduire("Le document reste dans l'historique, annulé ; il ne revient pas, il se refait. Refusé si un "
                       "document en est issu : annulez-le d'abord.");
    return lignes.join(u'\n');
}

// A document already cancelled is turned away without a message, its follow-up being compared
// trimmed and without regard to case. The right to modify is checked before the confirmation, so
// that nobody is asked to confirm something that would then be refused.
bool xAnnulerPiece(const TxPieceVente& piece, const QString& cleDroit)
{
    if (!piece.Existant || piece.Id <= 0 || piece.EstBrouillon()
        || Rogner(piece.Suivi).compare(QLatin1String("ANNULE"), Qt::CaseInsensitive) == 0)
        return false;
    if (!ExigerDroit(cleDroit, dModifier))
        return false;
    if (!Confirmer(TxPhrase::DuProgramme(xTexteAnnulation(piece)), {}, TxGenreBouton::gbDanger))
        return false;
    const TxActe acte(ObjetDocumentNomme(piece), TxVerbeEnregistrement::veAnnule, TxPiecesVente::TableDuType(piece.TypePiece),
                      QStringLiteral("ID_PIECE"), QString::number(piece.Id));
    try {
        TxPiecesVente::PoserSuivi(piece.Id, QStringLiteral("ANNULE"), QString());
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("L'annulation"), ObjetDocument(piece)));
        return false;
    }
    return true;
}

// The buttons answer with modal results that xProposerSuiteFacture interprets: mrYes modifies the
// invoice, mrNo makes a credit note, mrCancel does nothing. The two sides have to change together.
std::unique_ptr<TxFenetreDialogue> xDialogueFactureNonDerniere(const TxPieceVente& piece)
{
    std::unique_ptr<TxFenetreDialogue> f(CreerFenetreDialogue(TitreSuppression(piece), 660, 200));
    const QString texte =
        Format(Traduire("La facture %s n'est pas la dernière de sa série : elle ne se supprime pas, la numérotation des "
                        "factures ne doit pas avoir de trou."),
               {piece.NumeroAffiche()})
        + QStringLiteral("\n\n") + Traduire("Elle est encore provisoire : vous pouvez la modifier - ses lignes, son client, tout ce qui est faux.")
        + u'\n' + Traduire("Sinon, faites un avoir : la facture sera validée, et l'avoir l'annulera.");
    TZov_Etiquette* e = AjouterEtiquette(f.get(), texte, 20, 16, 620, TxRoleTexte::rtCorps);
    const int y = En96(e) + 36;
    AjouterBouton(f.get(), Traduire("Fermer"), 20, y, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    AjouterBouton(f.get(), Traduire("Faire un avoir"), 280, y, 160, TxGenreBouton::gbSecondaire)->SetModalResult(mrNo);
    AjouterBouton(f.get(), Traduire("Modifier la facture"), 450, y, 190, TxGenreBouton::gbPrimaire)->SetModalResult(mrYes);
    const int ppp = PixelsParPouce(nullptr);
    f->setFixedSize(Echelle(660, ppp), Echelle(y + Mesures().HauteurBouton + 16, ppp));
    return f;
}

void xProposerSuiteFacture(const TxPieceVente& piece, const QString& cleDroit)
{
    // The inner block destroys the dialog before anything else opens, so the sheet does not come
    // up over a finished window that is still alive.
    int r = mrCancel;
    {
        const std::unique_ptr<TxFenetreDialogue> f = xDialogueFactureNonDerniere(piece);
        r = MontrerModal(f.get());
    }
    if (r == mrYes) {
        if (SurOuvrirFiche)
            SurOuvrirFiche(QStringLiteral("VENTES.FACTURES.FICHE"), QString::number(piece.Id),
                           TxPiecesVente::CleDroits(piece.TypePiece));
    } else if (r == mrNo) {
        // An installed hook takes the transfer over; without one, the direct function loads the
        // invoice by id and does it.
        if (SurTransfererVers)
            SurTransfererVers(piece.Id, QStringLiteral("AVOCLI"), cleDroit);
        else
            xTransfererVers(piece.Id, QStringLiteral("AVOCLI"), cleDroit);
    }
}

} // namespace zov
