/*
 * Sends documents by e-mail, either one at a time through a dialog the user completes, or as a
 * batch grouped by customer and address. For a single document the print engine renders the PDF
 * and calls back with its path; the callback prepares the message with CourrielDocument and opens
 * the dialog. For a batch, the documents are loaded and rendered first, the messages are handed
 * over together, and a final callback reports the outcome per document in the journal. Both ways
 * share Rediger for subject and text, and both refuse the example dossier and a company name unfit
 * for a subject before anything leaves. InstallerCourrielEditions connects this code to the
 * editions and the preview.
 */
#include "ui/editor/CourrielPieces.h"
#include "ui/forms/EnvoiCourriels.h"

#include "core/Connexion.h"
#include "core/Exemple.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Session.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/FigeagePiece.h"
#include "data/documents/RetouchesPiece.h"
#include "data/documents/Ventes.h"
#include "data/payments/Relances.h"
#include "data/reference/Societe.h"
#include "report/templates/Destinations.h"
#include "ui/forms/Courriel.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/FichiersPrives.h"
#include "ui/editor/MenuImprimer.h"
#include "ui/editor/Transformation.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/impression/Apercu.h"
#include "ui/impression/PasserelleImpression.h"

#include <QApplication>
#include <QFile>
#include <QLocale>

namespace zov {

namespace {

// Text that is not a whole number gives 0, which callers treat as no document: " 42 " gives 42,
// "abc" gives 0.
qint64 IdDocument(const QString& texte)
{
    bool ok = false;
    const qint64 id = Rogner(texte).toLongLong(&ok);
    return ok ? id : 0;
}

// A failed read counts as no name: the message is then written without the company rather than not
// at all.
QString NomSociete()
{
    try {
        return Rogner(TxSocieteDal::Lire().RaisonSociale);
    } catch (const std::exception&) {
        return {};
    }
}

// The company's name enters every subject, where a line break would be
// refused at sending as the subject's fault: said up front, naming it.
QString NomSocieteDeLObjet()
{
    // The test covers the control characters below 32 and 127, so a tab is refused like a line
    // break. An unreadable name comes back empty and passes.
    const QString societe = NomSociete();
    for (const QChar c : societe)
        if (c.unicode() < 32 || c.unicode() == 127)
            throw EZov(Traduire("La raison sociale de la société porte un retour à la ligne, qu'un objet de courriel "
                                "n'admet pas : écrivez-la sur une ligne (Administration ▸ Renseignements généraux), rien n'est envoyé."));
    return societe;
}

// 0 stands for no open session, as the mail settings are asked for by user id.
int32_t IdUtilisateur() { return Session().EstOuverte() ? Session().Utilisateur().Id : 0; }

// "Facture FA000012 - Garage du Pont" and its text, for one document or
// several of one customer.
void Rediger(TxCourriel& c, const QStringList& documents, const QString& societe)
{
    const QString liste = documents.join(QStringLiteral(", "));
    c.Objet = societe.isEmpty() ? liste : Format(QStringLiteral("%s - %s"), {liste, societe});
    // Inside the sentence the document's type starts in lower case: "Facture FA000012" becomes
    // "notre facture FA000012". The first letter alone changes, so the number keeps its capitals.
    QStringList minuscules;
    for (const QString& d : documents)
        minuscules << QLocale().toLower(d.left(1)) + d.mid(1);
    const QString phrase =
        documents.size() == 1
            ? Format(Traduire("Veuillez trouver ci-joint notre %s."), {minuscules.value(0)})
            : Format(Traduire("Veuillez trouver ci-joints nos documents : %s."), {minuscules.join(QStringLiteral(", "))});
    c.Texte = Traduire("Bonjour,") + QStringLiteral("\r\n\r\n") + phrase + QStringLiteral("\r\n\r\n") + Traduire("Cordialement,");
    if (!societe.isEmpty())
        c.Texte += QStringLiteral("\r\n") + societe;
}

// Said in the send dialog when the request's document is still provisional.
QString AvisProvisoireDemande(const report::TxDemandeEdition& demande)
{
    const qint64 id = IdDocument(demande.Document);
    // Other kinds of edition may carry an id that is not a sales document's, so the type is tested
    // before loading.
    if (id <= 0 || !TxPiecesVente::EstTypeEditionPiece(Rogner(demande.TypeEdition)))
        return {};
    try {
        const TxPieceVente p = TxPiecesVente::Charger(id);
        return p.Existant ? TxPiecesVente::AvisProvisoire(p) : QString();
    } catch (const std::exception&) {
        // The notice is an extra: when the document cannot be loaded, the dialog opens without it.
        return {};
    }
}

} // namespace

// Recipients come from the request first, then from the document or the customer if the request
// gave none. The name starts as the title received, gives way to type and number for a numbered
// document, and falls back on the edition's label, then on "Édition". A failed read leaves what
// was found so far, since the user can still complete the message.
TxCourriel CourrielDocument(const report::TxDemandeEdition& demande, const QString& fichierPdf, const QString& titre)
{
    TxCourriel c;
    c.Destinataires = TxMessagerie::Adresses(demande.Courriel);
    const QString type = Rogner(demande.TypeEdition);
    const qint64 id = IdDocument(demande.Document);
    QString document = Rogner(titre);
    try {
        if (id > 0 && TxPiecesVente::EstTypeEditionPiece(type)) {
            const TxPieceVente p = TxPiecesVente::Charger(id);
            if (p.Existant) {
                // A draft has no number to show, so the title received is kept.
                if (!p.Numero.isEmpty())
                    document = Format(QStringLiteral("%s %s"), {TxPiecesVente::LibelleType(p.TypePiece), p.NumeroAffiche()});
                if (c.Destinataires.isEmpty())
                    c.Destinataires = TxMessagerie::Adresses(TxPiecesVente::CourrielDestinataire(p));
            }
        } else if (id > 0 && type.compare(QLatin1String("RELEVE"), Qt::CaseInsensitive) == 0 && c.Destinataires.isEmpty()) {
            // For a statement the request's document id is the customer's id.
            c.Destinataires = TxMessagerie::Adresses(TxRelances::CourrielClient(int32_t(id)));
        }
    } catch (const std::exception&) {
        // the user types what could not be found
    }
    if (document.isEmpty())
        document = Rogner(demande.LibelleType).isEmpty() ? Traduire("Édition") : Rogner(demande.LibelleType);
    // Takes the company name unchecked; RappelCourrielDemande makes the check before coming here.
    Rediger(c, {document}, NomSociete());
    if (!fichierPdf.isEmpty())
        c.PiecesJointes = {fichierPdf};
    return c;
}

bool MessagerieReglee()
{
    try {
        // The connection is tested first, so the settings are not read without an open dossier. An
        // error counts as not set up.
        return TxConnexion::Instance().EstOuverte() && TxMessagerie::Reglages(IdUtilisateur()).ServeurRenseigne();
    } catch (const std::exception&) {
        return false;
    }
}

// Returns an empty callback for "RELANCE", so callers must test it before use, as
// xEnvoyerPieceParCourriel does. The request is captured by value because the callback runs later,
// once the PDF exists.
report::TxRappelCourriel RappelCourrielDemande(const report::TxDemandeEdition& demande)
{
    if (Rogner(demande.TypeEdition).compare(QLatin1String("RELANCE"), Qt::CaseInsensitive) == 0)
        return {};
    return [demande](const QString& fichier, const QString& titre) {
        // Both checks throw, and they come before the dialog so that the user does not write a
        // message that cannot leave.
        TxExemple::InterdireSiExemple(Traduire("Dossier d'exemple : aucun courriel ne part."));
        NomSocieteDeLObjet();
        TxCourriel c = CourrielDocument(demande, fichier, titre);
        return xSaisirCourriel(TxMessagerie::Reglages(IdUtilisateur()), c, QApplication::activeWindow(),
                               AvisProvisoireDemande(demande));
    };
}

bool xEnvoyerPieceParCourriel(qint64 id, QWidget* proprietaire)
{
    TxPieceVente piece;
    // The document is loaded before the right is checked, because the right depends on its type.
    if (!xChargerPiece(id, piece) || !ExigerDroit(TxPiecesVente::CleDroits(piece.TypePiece), dImprimer))
        return false;
    TxDemandeImpression d = DemandeImpressionPiece(piece, TxPiecesVente::LibelleType(piece.TypePiece));
    d.Proprietaire = proprietaire;
    try {
        report::TxContexteEdition c = report::ContexteDemande(DemandeEdition(d));
        QStringList journal;
        // The context holds a pointer to this local list, which therefore has to live until the
        // rendering is over.
        c.Journal = &journal;
        bool envoye = false;
        // The original callback is wrapped to keep its answer, since the rendering's own result
        // does not serve here. Without a callback envoye stays false, and so does the return
        // value.
        const report::TxRappelCourriel rappel = c.RappelCourriel;
        if (rappel)
            c.RappelCourriel = [rappel, &envoye](const QString& fichier, const QString& titre) {
                envoye = rappel(fichier, titre);
                return envoye;
            };
        // the engine's own delivery: the PDF written, named after the document, the callback called
        report::TxDestination courriel = report::TxDestination::ParCourriel();
        courriel.Titre = d.Titre;
        report::RendreDocument(c, courriel);
        return envoye;
    } catch (const std::exception& e) {
        MontrerException(e);
        return false;
    }
}

// Works in three steps: load and judge each document, render and group, then send. envois and
// pieces get one entry per id, even after a failure, so an index means the same document in both.
// A non-empty Erreur keeps a document out of the messages but not out of the report.
void EnvoyerPiecesParCourriel(const TxReglagesMessagerie& reglages, const QVector<qint64>& ids, const TxFinEnvoiPieces& fin)
{
    TxExemple::InterdireSiExemple(Traduire("Dossier d'exemple : aucun courriel ne part."));
    const QString societe = NomSocieteDeLObjet();
    QVector<TxEnvoiPiece> envois;
    QVector<TxPieceVente> pieces;
    for (qint64 id : ids) {
        TxEnvoiPiece e;
        e.IdPiece = id;
        TxPieceVente p;
        try {
            p = TxPiecesVente::Charger(id);
            // Thrown to reach the catch below: the document gets its own error and the batch goes
            // on with the others.
            if (!p.Existant)
                throw EZov(Traduire("Ce document n'existe plus."));
            e.Numero = p.Numero.isEmpty()
                           ? Format(Traduire("%s en brouillon"), {TxPiecesVente::LibelleType(p.TypePiece)})
                           : Format(QStringLiteral("%s %s"), {TxPiecesVente::LibelleType(p.TypePiece), p.NumeroAffiche()});
            e.Client = p.NomTiers;
            e.Adresse = Rogner(TxPiecesVente::CourrielDestinataire(p));
            // The draft comes before the missing address: with both, the user is told to number
            // the document first.
            if (p.Numero.isEmpty())
                e.Erreur = Traduire("en brouillon : il se numérote avant de partir");
            else if (e.Adresse.isEmpty())
                e.Erreur = Traduire("le client n'a pas d'adresse e-mail : à imprimer");
        } catch (const std::exception& x) {
            e.Erreur = TexteException(x);
        }
        envois << e;
        pieces << p;
    }
    // The messages first, on this thread (the documents are rendered from
    // the dossier); then sent off it, « Arrêter » at hand.
    QVector<bool> faits(envois.size(), false);
    QVector<TxEnvoiCourriel> messages;
    QVector<QVector<int>> groupes;
    QStringList fichiers;
    // Each turn opens a group with the first document not yet taken. With documents 0 and 2 for
    // one customer and 1 for another, the groups are {0, 2}, then {1}.
    for (int i = 0; i < envois.size(); ++i) {
        if (faits[i] || !envois[i].Erreur.isEmpty())
            continue;
        // this customer's documents to the same address, in one message
        QVector<int> groupe;
        // Starts at i, so the group holds at least its own document. The address counts too: one
        // customer with two addresses gets two messages, while a difference in capitals does not
        // split them.
        for (int j = i; j < envois.size(); ++j)
            if (!faits[j] && envois[j].Erreur.isEmpty() && pieces[j].IdTiers == pieces[i].IdTiers
                && envois[j].Adresse.compare(envois[i].Adresse, Qt::CaseInsensitive) == 0) {
                groupe << j;
                // Marked before rendering, so a group that fails is not tried again from its next
                // document.
                faits[j] = true;
            }
        // Declared outside the try: when a later PDF fails, the files already written are still
        // added to the list to remove.
        QStringList joints, documents;
        try {
            const QString dossier = DossierPrive(QStringLiteral("Courriel"));
            // One PDF that fails stops the whole group, and each of its documents gets the error:
            // a customer does not receive part of a message.
            for (int j : groupe) {
                const TxPieceVente& p = pieces[j];
                const QByteArray pdf = report::PdfDocument(TxPiecesVente::TypeEdition(p.TypePiece), p.Id, 0);
                joints << EcrireFichierPrive(dossier, report::NomDeFichierSur(envois[j].Numero) + QStringLiteral(".pdf"), pdf);
                documents << envois[j].Numero;
            }
            TxCourriel c;
            c.Destinataires = {envois[i].Adresse};
            Rediger(c, documents, societe);
            c.PiecesJointes = joints;
            messages << TxEnvoiCourriel{reglages, c,
                                        Format(Traduire("%s à %s"), {documents.join(QStringLiteral(", ")), envois[i].Client})};
            // Added together with the message, so message k and group k match. The final callback
            // relies on this to bring each outcome back to its documents.
            groupes << groupe;
        } catch (const std::exception& x) {
            for (int j : groupe)
                envois[j].Erreur = TexteException(x);
        }
        fichiers << joints;
    }
    // The run copies the attachments: the PDFs rendered here go at once.
    TxOptionsEnvoi o;
    // The lists are captured by value, since the callback may run after this function has
    // returned. mutable lets it complete its own copy of envois, where earlier errors are already
    // noted.
    o.Fin = [envois, groupes, fin](const QVector<TxIssueCourriel>& issues) mutable {
        for (int k = 0; k < groupes.size(); ++k)
            for (int j : groupes[k]) {
                envois[j].Envoye = issues[k].Envoye;
                // A stopped message has its own wording, as nothing failed: the document has to be
                // sent again.
                if (issues[k].Arrete)
                    envois[j].Erreur = Traduire("arrêté avant son envoi : à envoyer de nouveau");
                else if (!issues[k].Envoye)
                    envois[j].Erreur = issues[k].Erreur;
            }
        // The report, one line per document, in the sends' journal.
        int envoyes = 0;
        // Counts documents, not messages: a message carrying three invoices counts for three. The
        // total includes those set aside before sending.
        for (const TxEnvoiPiece& e : envois)
            envoyes += e.Envoye ? 1 : 0;
        NoterEnvoi(Format(TraduirePluriel(QStringLiteral("%d document envoyé par e-mail sur %d :"),
                                          QStringLiteral("%d documents envoyés par e-mail sur %d :"), envoyes),
                          {envoyes, int(envois.size())}));
        for (const QString& l : LignesEnvoi(envois))
            NoterEnvoi(l);
        // The caller's function is optional, and it receives the list once the outcomes are filled
        // in.
        if (fin)
            fin(envois);
        return TxSuiteEnvoi();
    };
    xEnvoyerCourriels(Traduire("Envoi des documents par e-mail"), messages, o);
    for (const QString& f : fichiers)
        QFile::remove(f);
}

// One line per document in the order received: the address when it was sent, otherwise its error.
// The customer goes in brackets after the number when known.
QStringList LignesEnvoi(const QVector<TxEnvoiPiece>& envois)
{
    QStringList r;
    for (const TxEnvoiPiece& e : envois) {
        // A draft has no number: its customer names it.
        const QString document = e.Numero.isEmpty() ? (e.Client.isEmpty() ? Traduire("Un brouillon")
                                                                          : Format(Traduire("Le brouillon de %s"), {e.Client}))
                                 : e.Client.isEmpty() ? e.Numero
                                                      : Format(QStringLiteral("%s (%s)"), {e.Numero, e.Client});
        r << (e.Envoye ? Format(Traduire("%s : envoyé par e-mail à %s"), {document, e.Adresse})
                       : Format(QStringLiteral("%s : %s"), {document, e.Erreur}));
    }
    return r;
}

// With 10 notices, 8 are named and the last line says 2 others; with 9 that line is in the
// singular. No notice gives an empty text, so the question it is added to stays unchanged.
QString TexteProvisoires(const QStringList& avis)
{
    // A long batch names the first ones: the box stays readable.
    constexpr int Nommes = 8;
    QString t;
    for (int i = 0; i < avis.size() && i < Nommes; ++i)
        t += QStringLiteral("\r\n") + avis[i];
    if (avis.size() > Nommes)
        t += QStringLiteral("\r\n")
            + Format(Traduire(avis.size() - Nommes > 1 ? QStringLiteral("… et %d autres documents encore provisoires.")
                                                      : QStringLiteral("… et %d autre document encore provisoire.")),
                     {int(avis.size()) - Nommes});
    // The extra line break leaves a blank line between the question and the list.
    return t.isEmpty() ? t : QStringLiteral("\r\n") + t;
}

bool xEnvoyerPiecesParCourriel(const QVector<qint64>& ids, QWidget* proprietaire)
{
    (void)proprietaire; // the boxes centre themselves on the main window
    if (ids.isEmpty())
        return false;
    try {
        TxExemple::InterdireSiExemple(Traduire("Dossier d'exemple : aucun courriel ne part."));
        const TxReglagesMessagerie reglages = TxMessagerie::Reglages(IdUtilisateur());
        // Checked before the question, so the user is not asked to confirm a batch that has no
        // server to go through.
        if (!reglages.ServeurRenseigne()) {
            Informer(TraduirePhrase("Aucun serveur de messagerie n'est réglé (Paramètres ▸ Messagerie) : rien ne part."));
            return false;
        }
        // Called for its exception alone: a name that cannot enter a subject is reported before
        // the question is asked.
        NomSocieteDeLObjet();
        int avecAdresse = 0;
        QStringList provisoires;
        for (qint64 id : ids) {
            try {
                const TxPieceVente p = TxPiecesVente::Charger(id);
                // Notices are gathered for documents with an address, as the others do not leave
                // by e-mail.
                if (!Rogner(TxPiecesVente::CourrielDestinataire(p)).isEmpty()) {
                    ++avecAdresse;
                    if (const QString avis = TxPiecesVente::AvisProvisoire(p); !avis.isEmpty())
                        provisoires << avis;
                }
            } catch (const std::exception&) {
            }
        }
        // A document that could not be loaded is counted here with those lacking an address: 5 ids
        // with 3 addresses found give 2. Its real error appears in the report.
        const int sans = int(ids.size()) - avecAdresse;
        if (!Confirmer(TxPhrase::DuProgramme(Format(TraduirePluriel(QStringLiteral("Envoyer %d document par e-mail, un message par client ? "),
                                              QStringLiteral("Envoyer %d documents par e-mail, un message par client ? "), int(ids.size())),
                              {int(ids.size())})
                       + (sans == 0 ? QString()
                                    : Format(TraduirePluriel(QStringLiteral("%d n'a pas d'adresse e-mail et reste à imprimer."),
                                                             QStringLiteral("%d n'ont pas d'adresse e-mail et restent à imprimer."), sans),
                                             {sans}))
                           + TexteProvisoires(provisoires)),
                       {}, TxGenreBouton::gbDanger))
            return false;
        // The outcome goes to the sends' panel, document by document: no
        // box comes in the middle of the person's work.
        EnvoyerPiecesParCourriel(reglages, ids);
        // True means confirmed and handed over, not delivered: the outcome of each document is
        // known later.
        return true;
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("L'envoi"), TxObjet::Les(Traduire("documents par e-mail"))));
        return false;
    }
}

// Sets the two hooks through which the editions get their mail callback and the preview learns
// whether mail is set up. Plain functions stand behind them, so installing twice changes nothing.
void InstallerCourrielEditions()
{
    report::SurRappelCourriel = [](const report::TxDemandeEdition& demande) { return RappelCourrielDemande(demande); };
    TFApercu::SurMessagerieReglee = [] { return MessagerieReglee(); };
}

// Empties both hooks, the counterpart of the installation.
void RetirerCourrielEditions()
{
    report::SurRappelCourriel = nullptr;
    TFApercu::SurMessagerieReglee = nullptr;
}

} // namespace zov
