/*
 * Issues sales documents as electronic invoice files, stores them in FE_FLUX and sends the stored
 * bytes to a platform. Issuing prepares the document, refuses it if anything blocks it, freezes it
 * when it is not validated yet, then writes the file and inserts its row. Sending and exporting
 * work from that row and never rebuild the file: the digest stored at issue is compared on each
 * read, and the platform's id recorded in the row marks the file as sent. Checks that another
 * workstation could invalidate run again once the row is locked.
 */
#include "einvoice/FluxFacture.h"

#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "core/Exemple.h"
#include "core/Langue.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/FigeagePiece.h"
#include "einvoice/CII.h"
#include "einvoice/Contexte.h"
#include "einvoice/Conversion.h"
#include "einvoice/Eligibilite.h"
#include "einvoice/FacturX.h"
#include "einvoice/Plateformes.h"
#include "einvoice/UBL.h"

#include <QFileInfo>

namespace zov {

namespace {

// Also put before the first reason, since join() only separates: two reasons A and B give "... :",
// then "- A" and "- B" each on its own line.
const QString CTiret = QStringLiteral("\r\n- ");

// Only the document's latest file counts: no file, or a last one that was rejected, lets a new one
// be issued. It reads without locking, so the answer holds only while the caller keeps the
// document's row locked.
void RefuserDejaEmise(qint64 idPiece)
{
    const TxFluxFacture f = TxFluxFactures::Dernier(idPiece);
    if (f.Id > 0 && !f.EstRejete())
        throw EZov(Traduire(QStringLiteral("La facture %1 est déjà émise, le %2 : son fichier est gardé tel quel et se réexporte, "
                                           "il ne se refait pas."))
                       .arg(f.Numero, f.CreeLe.VersDate().toString(QStringLiteral("dd/MM/yyyy"))));
}

void RefuserSiBloquee(const TxPreparationFacture& p)
{
    if (!p.PeutPartir())
        throw EZov(Traduire(QStringLiteral("La facture ne peut pas partir :")) + CTiret + p.Bloquants.join(CTiret));
}

// An id with no row gives false, like a document whose VALIDEE_LE is null.
bool EstValidee(qint64 idPiece)
{
    auto q = Connexion().RequeteGardee(QStringLiteral("SELECT VALIDEE_LE FROM PIECES_VENTE WHERE ID_PIECE = ?"));
    q->Lier(0, idPiece);
    const bool v = q->Ouvrir() && !q->Champ(0).EstNull();
    q->Fermer();
    return v;
}

// Works on its own copy, one character for one, so the length never changes: "A/B:1" with '-'
// gives "A-B-1".
QString Remplacer(QString t, const QString& caracteres, QChar par)
{
    for (QChar c : caracteres)
        t.replace(c, par);
    return t;
}

// Holds the document's row until the transaction ends: two workstations
// never issue the same document at once.
// A statement of every deposit, kept prepared by the connection.
qint64 ExecuterGardee(const QString& sql, const QVariantList& valeurs)
{
    auto q = Connexion().RequeteGardee(sql);
    q->LierPositions(valeurs);
    return q->Executer();
}

// Call it inside a transaction: the fetch takes the lock, and closing the cursor does not give it
// back. An unknown id locks nothing and raises nothing here; Preparer refuses it afterwards.
void VerrouillerPiece(qint64 idPiece)
{
    auto q = Connexion().RequeteGardee(QStringLiteral("SELECT ID_PIECE FROM PIECES_VENTE WHERE ID_PIECE = ? WITH LOCK"));
    q->Lier(0, idPiece);
    q->Ouvrir();
    q->Fermer();
}

} // namespace

// Returned by reference so that start-up can assign it. Being a local static, it exists from the
// first call, whatever the order in which modules initialise.
TxFabriqueFacturX& FabriqueFacturX()
{
    static TxFabriqueFacturX f;
    return f;
}

// Blocking reasons are collected here rather than raised, so a caller can show them all; only a
// document that no longer exists raises here. The conversion comes first because both the blockers
// and the remarks are judged on the converted invoice.
TxPreparationFacture TxFluxFactures::Preparer(qint64 idPiece)
{
    const TxPieceVente piece = TxPiecesVente::Charger(idPiece);
    if (!piece.Existant)
        throw EZov(Traduire(QStringLiteral("Ce document n'existe plus.")));
    const TxFeContexte contexte = TxFactureElectronique::Contexte(piece);
    TxPreparationFacture p;
    p.Facture = TxFactureElectronique::Convertir(piece, contexte);
    p.Bloquants = TxFactureElectronique::Bloquants(piece, contexte, p.Facture);
    p.Remarques = TxFactureElectronique::Remarques(p.Facture);
    if (!contexte.Reprise.isEmpty())
        p.RepriseDe = TxFactureElectronique::NomLogiciel(contexte.Reprise);
    return p;
}

QByteArray TxFluxFactures::AssemblerFacturX(qint64 idPiece, const TxPreparationFacture& preparation)
{
    // Tested before use: calling an empty std::function would raise std::bad_function_call instead
    // of this explained refusal.
    const TxFabriqueFacturX fabrique = FabriqueFacturX();
    if (!fabrique)
        throw EZov(Traduire(QStringLiteral("Factur-X demande le moteur d'éditions, absent ici : émettez en CII.")));
    const QString profil = ProfilFacturX(preparation.Facture.Profil);
    if (profil.isEmpty())
        throw EZov(Traduire(QStringLiteral("Le profil %1 de la facture n'est pas un de ceux de Factur-X : émettez en CII."))
                       .arg(preparation.Facture.Profil));
    const QByteArray xml = EcrireCII(preparation.Facture);
    // The factory gets the full identifier, while the check below gets the short profile name
    // derived from it. The same XML bytes go to both, so the check compares the PDF with exactly
    // what was to be embedded.
    const QByteArray pdf = fabrique(idPiece, xml, preparation.Facture.Profil);
    const QStringList echecs = ControlerFacturX(pdf, xml, profil);
    if (!echecs.isEmpty())
        throw EZov(Traduire(QStringLiteral("Le Factur-X assemblé ne va pas : rien n'est émis.")) + CTiret + echecs.join(CTiret));
    return pdf;
}

// Does nothing lasting for a document already validated; Emettre then builds its file. Otherwise
// the order matters, because the freeze is committed by itself and would outlive a failed issue.
void ValiderPourFacturX(qint64 idPiece)
{
    RefuserDejaEmise(idPiece);
    const TxPreparationFacture p = TxFluxFactures::Preparer(idPiece);
    RefuserSiBloquee(p);
    if (!EstValidee(idPiece)) {
        // A trial run whose bytes are dropped: if the PDF cannot be assembled or fails its checks,
        // this raises while the document can still be edited.
        TxFluxFactures::AssemblerFacturX(idPiece, p);
        Connexion().DansTransaction([&] { TxPiecesVente::Figer(idPiece); });
    }
}

int32_t TxFluxFactures::Emettre(qint64 idPiece, TxFormatFacture format, const QString& plateforme)
{
    // Runs before the transaction below opens, so a freeze made here stays even if the issue then
    // fails.
    if (format == TxFormatFacture::ffFacturX)
        ValiderPourFacturX(idPiece);
    int32_t id = 0;
    TxConnexion& c = Connexion();
    c.DansTransaction([&] {
        // The lock comes before the checks: a workstation that waited for it then sees the file
        // the other one has just issued and is refused, where an earlier check would have let both
        // through.
        VerrouillerPiece(idPiece);
        RefuserDejaEmise(idPiece);
        TxPreparationFacture p = Preparer(idPiece);
        RefuserSiBloquee(p);
        if (!EstValidee(idPiece)) {
            TxPiecesVente::Figer(idPiece);
            // Prepared afresh so that the file describes the document as frozen, not as it stood
            // before; the blockers are tested again for the same reason.
            p = Preparer(idPiece);
            RefuserSiBloquee(p);
        }
        QByteArray octets;
        switch (format) {
        case TxFormatFacture::ffUBL: octets = EcrireUBL(p.Facture); break;
        case TxFormatFacture::ffFacturX: octets = AssemblerFacturX(idPiece, p); break;
        case TxFormatFacture::ffCII: octets = EcrireCII(p.Facture); break;
        }
        auto q = c.Requete(QStringLiteral(
            "INSERT INTO FE_FLUX (ID_PIECE, SENS, NUMERO_FACTURE, TYPE_CODE, FORMAT, PROFIL, NOM_FICHIER, FICHIER, TAILLE, "
            "EMPREINTE, TOTAL_TTC, PLATEFORME) VALUES (?, 'EMIS', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING ID_FLUX"));
        // Bound by position, in the order of the columns; SENS takes no value here because the
        // statement writes 'EMIS' itself. Size and digest are taken from the very bytes stored,
        // which Fichier relies on later.
        q->LierPositions({idPiece, p.Facture.Numero.left(40), p.Facture.TypeCode, CodeFormat(format), p.Facture.Profil.left(200),
                          NomFichier(p.Facture.Numero, format).left(120), octets, int(octets.size()), Empreinte(octets),
                          QVariant::fromValue(p.Facture.TotalTtc), plateforme});
        // Opened like a query, not executed, because RETURNING hands back the new id as a row.
        q->Ouvrir();
        id = q->Champ(0).Entier();
        q->Fermer();
    });
    return id;
}

QByteArray TxFluxFactures::Fichier(int32_t idFlux)
{
    auto q = Connexion().RequeteGardee(QStringLiteral("SELECT FICHIER, EMPREINTE FROM FE_FLUX WHERE ID_FLUX = :F"));
    q->Lier(QStringLiteral("F"), idFlux);
    if (!q->Ouvrir())
        throw EZov(Traduire(QStringLiteral("Ce fichier de facture électronique n'existe pas.")));
    const QByteArray octets = q->Champ(0).Octets();
    const QString empreinte = q->Champ(1).Texte().trimmed();
    q->Fermer();
    // Surrounding blanks and letter case in the stored digest are ignored, so only a real
    // difference in the digits refuses the file. Envoyer reads through here too, so altered bytes
    // are not sent.
    if (Empreinte(octets).compare(empreinte, Qt::CaseInsensitive) != 0)
        throw EZov(Traduire(QStringLiteral("Le fichier gardé ne correspond plus à son empreinte : il a été altéré en base. Il ne se "
                                           "réexporte pas ; signalez-le au support.")));
    return octets;
}

QString TxFluxFactures::Envoyer(int32_t idFlux)
{
    // First of all, before the database or a platform is touched.
    TxExemple::InterdireSiExemple(
        Traduire(QStringLiteral("Dossier d'exemple : aucun dépôt sur une plateforme de facturation électronique.")));
    TxConnexion& c = Connexion();
    QString idPlateforme;
    // The file's row is held across the post: a second workstation is told
    // at once instead of depositing the invoice twice.
    c.DansTransaction([&] {
        try {
            // Changes no value: writing the column onto itself is what takes the row. A lock
            // conflict or deadlock then means another workstation is sending this file; any other
            // error goes on unchanged.
            ExecuterGardee(QStringLiteral("UPDATE FE_FLUX SET ID_PLATEFORME = ID_PLATEFORME WHERE ID_FLUX = ?"), {idFlux});
        } catch (const std::exception& e) {
            if (EstConflitVerrou(e) || EstInterblocage(e))
                throw EchecExplique(EZov(Traduire(QStringLiteral("Cette facture est en cours de remise par un autre poste : réessayez."))));
            throw;
        }
        // Read after the row is taken, so that an id recorded by another workstation just before
        // is seen and the invoice is not deposited again.
        const TxFluxFacture f = Lire(idFlux);
        if (f.Id == 0)
            throw EZov(Traduire(QStringLiteral("Ce fichier de facture électronique n'existe pas.")));
        if (f.EstEnvoye())
            throw EZov(Traduire(QStringLiteral("La facture %1 est déjà remise à la plateforme : elle ne se renvoie pas.")).arg(f.Numero));
        if (f.Plateforme == QLatin1String("MANUEL"))
            throw EZov(Traduire(QStringLiteral("La facture %1 a été émise pour le dépôt à la main : déposez son fichier sur le portail "
                                               "de la plateforme."))
                           .arg(f.Numero));
        const QByteArray octets = Fichier(idFlux);
        std::unique_ptr<TxPlateformeFe> p = TxPlateformes::OuvrirDossier();
        if (!p)
            throw EZov(Traduire(QStringLiteral("Le dossier est réglé pour le dépôt à la main : aucune plateforme à qui envoyer.")));
        idPlateforme = p->Envoyer(octets, f.Format, f.Numero);
        p.reset();
        // The null test keeps an id already recorded from being overwritten.
        ExecuterGardee(QStringLiteral("UPDATE FE_FLUX SET ID_PLATEFORME = ? WHERE ID_FLUX = ? AND ID_PLATEFORME IS NULL"),
                       {idPlateforme, idFlux});
    });
    return idPlateforme;
}

// The stored name's suffix wins; the format decides only when there is none. Blanks in the number
// are kept, unlike in NomFichier: type 381, number "FA 24/15" and an .xml file give "Avoir n°FA
// 24-15.xml".
QString TxFluxFactures::NomExport(const TxFluxFacture& flux)
{
    QString extension = QFileInfo(flux.NomFichier).suffix();
    extension = extension.isEmpty()
        ? (flux.Format.compare(QLatin1String("FACTURX"), Qt::CaseInsensitive) == 0 ? QStringLiteral(".pdf") : QStringLiteral(".xml"))
        : u'.' + extension;
    const QString numero = Remplacer(flux.Numero, QStringLiteral("\\/:*?\"<>|"), u'-');
    QString modele;
    if (flux.TypeCode == QLatin1String("381"))
        modele = QStringLiteral("Avoir n°%1");
    else if (flux.TypeCode == QLatin1String("386"))
        modele = QStringLiteral("Facture d'acompte n°%1");
    else if (flux.TypeCode == QLatin1String("503"))
        modele = QStringLiteral("Avoir d'acompte n°%1");
    else
        modele = QStringLiteral("Facture n°%1");
    // Translated before the number goes in, so the lookup key stays the fixed text with its %1.
    return Traduire(modele).arg(numero) + extension;
}

// Whole sentences per type, because the French agreement changes with the noun. Any code other
// than the three tested reads as an invoice.
QString TxFluxFactures::TexteConfirmation(const QString& typeCode, bool dejaValidee)
{
    const QString garde = Traduire(QStringLiteral("Le fichier sera gardé tel quel."));
    if (dejaValidee)
        return garde;
    QString t;
    if (typeCode == QLatin1String("381"))
        t = QStringLiteral("L'avoir sera validé : il ne se modifiera plus et ne se supprimera plus.");
    else if (typeCode == QLatin1String("386"))
        t = QStringLiteral("La facture d'acompte sera validée : elle ne se modifiera plus et ne se supprimera plus.");
    else if (typeCode == QLatin1String("503"))
        t = QStringLiteral("L'avoir d'acompte sera validé : il ne se modifiera plus et ne se supprimera plus.");
    else
        t = QStringLiteral("La facture sera validée : elle ne se modifiera plus et ne se supprimera plus.");
    return Traduire(t) + u' ' + garde;
}

// Stored in FORMAT, passed to the platform and compared in NomExport: changing a code would part
// the rows already stored from the code that reads them.
QString TxFluxFactures::CodeFormat(TxFormatFacture format)
{
    switch (format) {
    case TxFormatFacture::ffUBL: return QStringLiteral("UBL");
    case TxFormatFacture::ffFacturX: return QStringLiteral("FACTURX");
    case TxFormatFacture::ffCII: break;
    }
    return QStringLiteral("CII");
}

// Blanks are replaced as well: "FA 24/15" gives "FA_24_15.pdf" in Factur-X and "FA_24_15_UBL.xml"
// in UBL.
QString TxFluxFactures::NomFichier(const QString& numero, TxFormatFacture format)
{
    const QString base = Remplacer(numero, QStringLiteral("\\/:*?\"<>| "), u'_');
    return format == TxFormatFacture::ffFacturX ? base + QStringLiteral(".pdf")
                                                : base + u'_' + CodeFormat(format) + QStringLiteral(".xml");
}

QString TxFluxFactures::Empreinte(const QByteArray& octets) { return EmpreinteOctets(octets); }

} // namespace zov
