/*
 * Lays out one template for each queued document and joins the results into a single document with
 * continuous page numbers, which is then previewed, written as PDF, printed or sent by e-mail.
 * Imprimer clears what the previous run left, checks the destination, has Executer build the
 * combined document and delivers it. Executer runs one TxImpression per document, and AjouterRendu
 * moves pages, images and journal events over to the combined numbering. When a document fails,
 * GarderDocumentInterrompu keeps what was laid out so far and the error still goes up to the
 * caller.
 */
#include "report/templates/EditionGroupee.h"
#include "core/Format.h"

#include <stdexcept>

namespace zov::report {

TxDocumentDuGroupe DocumentDuGroupe(const TxContexteEdition& contexte, const QString& code) { return {contexte, code}; }

// Handles a to z only: "document 2 sur 5" becomes "Document 2 sur 5", while an empty text or one
// that starts with an accented letter comes back unchanged.
QString PremiereMajuscule(const QString& texte)
{
    if (texte.isEmpty() || texte[0] < u'a' || texte[0] > u'z')
        return texte;
    QString r = texte;
    r[0] = QChar(r[0].unicode() - u'a' + u'A');
    return r;
}

TxEditionGroupee::TxEditionGroupee(TxModele* modele, QStringList* journal) : FModele(modele), FJournal(journal)
{
    if (!modele)
        throw ExReport(QStringLiteral("Aucun modèle à imprimer"));
}

TxEditionGroupee::~TxEditionGroupee() = default;

void TxEditionGroupee::AjouterDocument(const TxContexteEdition& contexte, const QString& code)
{
    FDocuments.append(DocumentDuGroupe(contexte, code));
}

void TxEditionGroupee::AjouterDocument(const TxDocumentDuGroupe& document) { FDocuments.append(document); }

// The index here starts at 0, unlike the document number i used by the other methods, which starts
// at 1.
TxDocumentDuGroupe TxEditionGroupee::Documents(int32_t indice) const
{
    if (indice < 0 || indice >= FDocuments.size())
        throw std::out_of_range("TxEditionGroupee::Documents");
    return FDocuments[indice];
}

// With five documents, i = 2 and the code "F12", this gives "document 2 sur 5 (F12)". A blank
// code, or an i outside 1 to the count, leaves the brackets out.
QString TxEditionGroupee::LibelleDocument(int32_t i) const
{
    QString r = QStringLiteral("document %1 sur %2").arg(i).arg(FDocuments.size());
    const QString code = i >= 1 && i <= FDocuments.size() ? FDocuments[i - 1].Code.trimmed() : QString();
    if (!code.isEmpty())
        r += QStringLiteral(" (") + code + u')';
    return r;
}

// The event is placed on the last page combined so far, so call this after the stopped document's
// pages have been added.
void TxEditionGroupee::NoterArret(TxDocumentRendu& combine, const QString& texte)
{
    if (!combine.Journal().Actif)
        return;
    TxEvenement e;
    e.Sorte = seMessage;
    e.Cause = ceJournal;
    e.Page = combine.NbPages();
    e.Texte = texte;
    combine.Journal().Ajouter(e);
}

// Appends one rendering after the d pages already combined. With d = 3 and a rendering of e = 2
// pages, the place starts at page 4 and the note reads "pages 4 à 5". A null rendering still gets
// its place and its note, but adds nothing else.
void TxEditionGroupee::AjouterRendu(TxDocumentRendu& combine, const TxDocumentRendu* rendu, int32_t i)
{
    const int32_t d = combine.NbPages();
    const int32_t e = rendu ? rendu->NbPages() : 0;
    // A document without pages is listed too, with 0 as its first page, so the places keep one
    // entry for each document added.
    FPlaces.append({i, FDocuments[i - 1].Code, e > 0 ? d + 1 : 0, e});
    TxJournalExecution& journal = combine.Journal();
    if (journal.Actif) {
        TxEvenement note;
        note.Sorte = seMessage;
        note.Cause = ceJournal;
        note.Page = d + 1;
        const QString libelle = PremiereMajuscule(LibelleDocument(i));
        if (e == 0)
            note.Texte = libelle + QStringLiteral(" : aucune page");
        else if (e == 1)
            note.Texte = libelle + QStringLiteral(" : page %1").arg(d + 1);
        else
            note.Texte = libelle + QStringLiteral(" : pages %1 à %2").arg(d + 1).arg(d + e);
        journal.Ajouter(note);
    }
    if (!rendu)
        return;
    combine.LargeurPage = rendu->LargeurPage;
    combine.HauteurPage = rendu->HauteurPage;
    // An image key has meaning only within the rendering that made it, so each one is exchanged
    // for the key the combined document gives. The map makes an image drawn on several pages of
    // this rendering go through AjouterImage once.
    QHash<QString, QString> cles; // the rendering's key -> the combined one
    for (qsizetype k = 0; k < qsizetype(rendu->Pages.size()); ++k) {
        auto page = std::make_unique<TxPageRendue>(d + int32_t(k) + 1);
        page->Primitives = rendu->Pages[size_t(k)]->Primitives;
        for (TxPrimitive& p : page->Primitives) {
            // A key the rendering holds no image for is left as it stands.
            if (p.Sorte != spImage || !rendu->ContientImage(p.Cle))
                continue;
            auto c = cles.constFind(p.Cle);
            if (c == cles.cend())
                c = cles.insert(p.Cle, combine.AjouterImage(rendu->Image(p.Cle)));
            p.Cle = *c;
        }
        combine.Pages.push_back(std::move(page));
    }
    if (journal.Actif)
        for (TxEvenement ev : rendu->Journal().EnTableau()) {
            // Events tied to a page follow it: with d = 3, page 2 becomes page 5. A page of 0 or
            // less names no page and is not shifted. The loop works on copies, so the rendering's
            // own journal keeps its numbers.
            if (ev.Page > 0)
                ev.Page += d;
            journal.Ajouter(ev);
        }
}

// Returns the labelled error text in every case. When there is something to keep, combine is moved
// into FDocumentInterrompu and is null afterwards, so the caller must not go on using it.
QString TxEditionGroupee::GarderDocumentInterrompu(std::unique_ptr<TxDocumentRendu>& combine,
                                                   const TxDocumentRendu* partiel, int32_t i, const std::exception& erreur)
{
    FDocumentInterrompu.reset();
    int32_t ligne = LigneErreur(&erreur);
    // After a line, the label goes on the sentence; alone, it opens it.
    const QString texte = ligne > 0 ? LibelleDocument(i) + QStringLiteral(" : ") + PhraseErreur(&erreur)
                                    : PremiereMajuscule(LibelleDocument(i)) + QStringLiteral(" : ") + MessageErreur(&erreur);
    if (!combine)
        return texte;
    // Built before the partial document's line can stand in for a missing one below, so the
    // message carries only the line the error itself gave.
    const QString message = ExReport(texte, ligne).Message();
    // No page, no event and no partial rendering: there is nothing worth keeping.
    if (combine->NbPages() == 0 && combine->Journal().Nombre() == 0 && !partiel)
        return texte;
    try {
        if (ligne <= 0 && partiel)
            ligne = partiel->LigneInterruption;
        AjouterRendu(*combine, partiel, i);
        TxJournalExecution& journal = combine->Journal();
        if (journal.Actif) {
            const int32_t n = journal.Nombre();
            TxEvenement dernier;
            if (n > 0)
                dernier = journal.Evenements(n - 1);
            // AjouterRendu has just written this document's note and then the partial journal, so
            // an error event in last position belongs to this document. Its text is replaced by
            // the labelled one, which avoids reporting the same error twice.
            if (partiel && n > 0 && dernier.Sorte == seMessage && dernier.Cause == ceErreur) {
                dernier.Texte = texte;
                journal.Modifier(n - 1, dernier);
            } else {
                TxEvenement e;
                e.Sorte = seMessage;
                e.Cause = ceErreur;
                e.Page = combine->NbPages();
                e.Ligne = ligne;
                e.Texte = texte;
                journal.Ajouter(e);
            }
        }
        combine->Interrompu = true;
        combine->MessageInterruption = message;
        combine->LigneInterruption = ligne;
        FDocumentInterrompu = std::move(combine);
    } catch (...) {
        // A failure while keeping the partial result must not hide the error being reported: the
        // partial result is dropped and the text is still returned.
        FDocumentInterrompu.reset();
    }
    return texte;
}

std::unique_ptr<TxDocumentRendu> TxEditionGroupee::Executer()
{
    // Done ahead of the loop, since every document of the group runs on this same model.
    if (!FModele->ScriptAnalyse)
        PreparerModele(FModele);
    auto combine = std::make_unique<TxDocumentRendu>();
    combine->Journal().Actif = !SansJournal;
    const int32_t nombre = NbDocuments();
    for (int32_t i = 1; i <= nombre; ++i) {
        // The limit covers the whole group, and 0 or less means none. With a limit of 10 and 10
        // pages combined, the next document is not started and the result is marked as truncated.
        if (LimitePages > 0 && combine->NbPages() >= LimitePages) {
            combine->Tronque = true;
            break;
        }
        std::unique_ptr<TxImpression> impression;
        std::unique_ptr<TxDocumentRendu> rendu;
        // Clears FImpressionCourante however the turn ends, by break, by exception or normally.
        // Being declared after impression, it is destroyed first, so the member never points to a
        // destroyed TxImpression.
        struct TxFinCourante {
            TxImpression*& Courante;
            ~TxFinCourante() { Courante = nullptr; }
        } fin{FImpressionCourante};
        try {
            impression = TxImpression::Depuis(FModele, FDocuments[i - 1].Contexte);
            FImpressionCourante = impression.get();
            // Only the remainder is granted: a limit of 10 with 7 pages combined leaves 3. The
            // test at the top of the loop keeps this remainder at 1 or more, which matters because
            // 0 stands for no limit.
            impression->LimitePages = LimitePages > 0 ? LimitePages - combine->NbPages() : 0;
            impression->FPagesAvant = combine->NbPages();
            impression->SansExecute = SansExecute;
            impression->SansJournal = SansJournal;
            impression->SansGlobalesAuJournal = SansGlobalesAuJournal;
            if (RappelPage) {
                const int32_t avant = combine->NbPages();
                TxDocumentRendu* c = combine.get();
                // The caller sees group numbering: after 3 combined pages, page 2 of this document
                // is announced as 5. The document passed is the combined one, which receives the
                // current document's pages only once its layout has ended.
                impression->RappelPage = [this, c, avant](TxDocumentRendu&, int32_t page) {
                    return RappelPage(*c, page + avant);
                };
            }
            rendu = impression->Executer();
        } catch (const std::exception& e) {
            FImpressionCourante = nullptr;
            const std::unique_ptr<TxDocumentRendu> partiel =
                impression ? impression->PrendreDocumentInterrompu() : nullptr;
            const QString texte = GarderDocumentInterrompu(combine, partiel.get(), i, e);
            // A script's own error names the document it stopped; any other
            // failure goes on as it was raised, so that its kind picks the box.
            const auto* r = dynamic_cast<const ExReport*>(&e);
            if (!r)
                throw;
            throw ExReport(TxPhrase::DuProgramme(texte), r->Ligne(), r->Cause());
        }
        // Added before the stop tests below, so the pages of a document that was stopped or
        // truncated are kept.
        AjouterRendu(*combine, rendu.get(), i);
        if (impression->ArreteeParUtilisateur()) {
            FArreteeParUtilisateur = true;
            NoterArret(*combine, QStringLiteral("Édition groupée arrêtée par l'utilisateur au %1").arg(LibelleDocument(i)));
            break;
        }
        if (rendu->Tronque) {
            combine->Tronque = true;
            break;
        }
        // Called once more after each document, now that its pages are in the combined one; false
        // ends the group here. It is skipped while there is no page to announce.
        if (RappelPage && combine->NbPages() > 0 && !RappelPage(*combine, combine->NbPages())) {
            FArreteeParUtilisateur = true;
            NoterArret(*combine,
                       QStringLiteral("Édition groupée arrêtée par l'utilisateur après le %1").arg(LibelleDocument(i)));
            break;
        }
    }
    // Both ways of reaching the limit, before a document or inside one, end the loop and share
    // this single note.
    if (combine->Tronque && combine->Journal().Actif)
        NoterArret(*combine,
                   QStringLiteral("Édition groupée arrêtée après %1 : limite de pages atteinte")
                       .arg(Denombrer(LimitePages, QStringLiteral("%d page"), QStringLiteral("%d pages"))));
    return combine;
}

std::unique_ptr<TxDocumentRendu> TxEditionGroupee::Imprimer(const TxDestination& destination)
{
    FDocumentInterrompu.reset();
    FPlaces.clear();
    FArreteeParUtilisateur = false;
    // Points into FDocuments, so the list must not change until the delivery is over.
    const TxContexteEdition* premier = FDocuments.isEmpty() ? nullptr : &FDocuments.first().Contexte;
    // The e-mail callback comes from the first document's context, so an e-mail destination is not
    // checked when the group is empty. Other destinations are checked even then, before any layout
    // starts.
    if (destination.Sortie != rdCourriel || premier)
        VerifierDestination(destination, premier ? premier->RappelCourriel : TxRappelCourriel());
    FNbPages = 0;
    std::unique_ptr<TxDocumentRendu> combine;
    try {
        combine = Executer();
    } catch (const std::exception& e) {
        // The error is noted in the caller's list and then raised again unchanged, so its type is
        // preserved.
        if (FJournal)
            FJournal->append(QStringLiteral("Erreur : ") + MessageErreur(&e));
        throw;
    }
    FNbPages = combine->NbPages();
    const QString& libelle = FModele->Libelle;
    const int32_t documents = NbDocuments();
    const auto noter = [this](const QString& ligne) {
        if (FJournal)
            FJournal->append(ligne);
    };
    const QString groupe = QStringLiteral("%1 : édition groupée de %2")
                               .arg(libelle, Denombrer(documents, QStringLiteral("%d document"), QStringLiteral("%d documents")).Texte());
    const QString pages = Denombrer(FNbPages, QStringLiteral("%d page"), QStringLiteral("%d pages"));
    const QString envoyees = Denombrer(FNbPages, QStringLiteral("%d page envoyée"), QStringLiteral("%d pages envoyées"));
    // A preview is not delivered here: the combined document is handed back for the caller to
    // show.
    if (destination.Sortie == rdApercu) {
        if (combine->Tronque)
            noter(QStringLiteral("%1, %2 pour l'aperçu, mise en page tronquée à %3").arg(groupe, pages).arg(LimitePages));
        else
            noter(QStringLiteral("%1, %2 pour l'aperçu").arg(groupe, pages));
        return combine;
    }
    // Without pages Livrer is not called, so nothing is written, printed or sent; the empty
    // document is still returned.
    if (FNbPages == 0) {
        noter(QStringLiteral("%1, aucune page, %2").arg(groupe, RienProduit(destination.Sortie)));
        return combine;
    }
    // The first document's image folder and e-mail callback serve the whole group, since the
    // delivery is made once.
    const QString dossierImages = premier ? DossierImagesContexte(*premier) : QString();
    const TxLivraison l =
        Livrer(*combine, destination, libelle, dossierImages, premier ? premier->RappelCourriel : TxRappelCourriel());
    switch (destination.Sortie) {
    case rdPdf:
        noter(QStringLiteral("%1, %2, PDF écrit dans %3").arg(groupe, pages, destination.Fichier));
        break;
    case rdImprimante:
        // The copy count is noted as at least 1: a value of 0 or less is reported as one copy.
        noter(QStringLiteral("%1, %2 à l'imprimante %3, %4")
                  .arg(groupe, envoyees, LibelleImprimante(destination.Imprimante),
                       Denombrer(destination.Exemplaires > 0 ? destination.Exemplaires : 1, QStringLiteral("%d exemplaire"),
                              QStringLiteral("%d exemplaires")).Texte()));
        break;
    case rdCourriel:
        // An e-mail the user gave up is noted as such and raises no error; the combined document
        // is returned all the same.
        if (l.Envoye)
            noter(QStringLiteral("%1, %2 par e-mail (%3)").arg(groupe, envoyees, l.FichierPdf));
        else
            noter(QStringLiteral("%1 : édition groupée, envoi par e-mail abandonné par l'utilisateur").arg(libelle));
        break;
    case rdApercu:
        break;
    }
    return combine;
}

} // namespace zov::report
