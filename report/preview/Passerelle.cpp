/*
 * Builds the context a template runs in from a print request, and renders documents for display,
 * as PDF or as Factur-X. A request passes through ContexteDemande, which settles the template
 * file, then ContexteAvecModele, which creates a source and lets AlimenterSource declare the
 * record and the calling list in it; RendreDocument works from that context. Previews opened
 * without a request start from an existing context: PreparerApercuModele gives it the latest
 * document of the type or the rows of a registered screen, and returns an empty string or the
 * warning to show. Where other roots may already be declared, the source is replaced rather than
 * reused.
 */
#include "report/preview/Passerelle.h"
#include "report/preview/ApercusEcrans.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "data/documents/Ventes.h"
#include "report/language/Valeur.h"
#include "report/output/Pdf.h"
#include "report/preview/Editions.h"
#include "report/templates/Catalogue.h"

#include <QFileInfo>

namespace zov::report {

namespace {

const QString ListeCourante = QStringLiteral("LISTE_COURANTE");

QString DossierRessources()
{
    TxDossier d;
    if (DossierOuvert(d) && !Rogner(d.Repertoire).isEmpty())
        return d.Repertoire;
    // Without an open dossier that has a folder, the folder part of the connection's Chemin
    // serves; with no path either, the result is empty.
    const QString chemin = Rogner(TxConnexion::Instance().Params().Chemin);
    return chemin.isEmpty() ? QString() : QFileInfo(chemin).path();
}

qint64 IdDocument(const QString& texte)
{
    bool ok = false;
    const qint64 id = Rogner(texte).toLongLong(&ok);
    // "42" gives 42; an empty text or "42a" gives 0, which DeclarerSelonType takes as no record to
    // declare.
    return ok ? id : 0;
}

// The record a type prints, declared under its roots; other types print
// the calling list only.
void DeclarerSelonType(TxSourceEditions& source, const QString& type, qint64 id)
{
    if (id <= 0)
        return;
    if (TxPiecesVente::EstTypeEditionPiece(type))
        source.DeclarerDocument(id);
    else if (MemeTexteSansCasse(type, QStringLiteral("RELANCE")))
        source.DeclarerRelance(id);
    else if (MemeTexteSansCasse(type, QStringLiteral("RELEVE")))
        source.DeclarerReleve(int32_t(id));
    else if (MemeTexteSansCasse(type, QStringLiteral("REMISE")))
        source.DeclarerRemise(id);
}

void DeclarerNomsEnClair(TxSourceEditions& source, const QString& table, const QString& noms)
{
    // An empty column stands for the list itself.
    source.DeclarerNomEnClair(ListeCourante, {}, Traduire(QStringLiteral("Liste courante")));
    for (const QString& ligne : noms.split(u'\n')) {
        // Cut at the first "=": "TOTAL=Total = TTC" gives column TOTAL and caption "Total = TTC".
        // A line without "=", or with nothing on one side of it, is skipped.
        const qsizetype egal = ligne.indexOf(u'=');
        if (egal <= 0)
            continue;
        const QString colonne = Rogner(ligne.left(egal)), libelle = Rogner(ligne.mid(egal + 1));
        if (colonne.isEmpty() || libelle.isEmpty())
            continue;
        source.DeclarerNomEnClair(ListeCourante, colonne, libelle);
        // Declared a second time under the real table, so the caption is known under either name.
        if (!table.isEmpty())
            source.DeclarerNomEnClair(table, colonne, libelle);
    }
}

} // namespace

namespace {

// What a request hands the source: its record under its roots, its list.
void AlimenterSource(TxSourceEditions& source, const TxDemandeEdition& demande)
{
    // Record and list are independent: a request may bring one, both or neither.
    DeclarerSelonType(source, Rogner(demande.TypeEdition), IdDocument(demande.Document));
    if (!Rogner(demande.Sql).isEmpty()) {
        source.DefinirListeCourante(
            {Rogner(demande.Table), demande.Sql, demande.Criteres, demande.OrdreSql, demande.Valeurs});
        DeclarerNomsEnClair(source, Rogner(demande.Table), demande.NomsEnClair);
    }
}

TxContexteEdition ContexteAvecModele(const TxDemandeEdition& demande, const QString& fichier, const QString& dossier)
{
    const QString type = Rogner(demande.TypeEdition);
    const PxSourceEditions source = TxSourceEditions::Creer();
    source->DefinirDossierRessources(DossierRessources());
    AlimenterSource(*source, demande);

    TxContexteEdition c = ContexteEdition(source, nullptr, fichier, dossier, type);
    c.LibelleTypeEdition = Rogner(demande.LibelleType).isEmpty() ? LibelleTypeEdition(type) : demande.LibelleType;
    c.TypesEdition = TypesEdition();
    c.Courriel = demande.Courriel;
    if (SurRappelCourriel)
        c.RappelCourriel = SurRappelCourriel(demande);
    return c;
}

} // namespace

TxContexteEdition ContexteDemande(const TxDemandeEdition& demande, int32_t numero)
{
    const QString type = Rogner(demande.TypeEdition);
    const QString dossier = DossierModelesCourant();
    // A file named by the request wins and numero is then not looked at; if that file is gone the
    // call fails rather than fall back on another variant.
    QString fichier = Rogner(demande.Modele);
    if (fichier.isEmpty())
        fichier = ChoisirModele(type, numero, dossier);
    else if (!Existe(fichier))
        throw ExReport(Format(Traduire(QStringLiteral("Modèle introuvable : %s")), {fichier}));
    return ContexteAvecModele(demande, fichier, dossier);
}

TxContexteEdition ContexteSansModele(const TxDemandeEdition& demande)
{
    // The empty file skips ChoisirModele, so a type that has no template yet does not raise that
    // function's error here.
    return ContexteAvecModele(demande, {}, DossierModelesCourant());
}

TxContexteEdition ContexteDocument(const QString& typeEdition, qint64 id, int32_t numero)
{
    // Refused here because DeclarerSelonType ignores such an id without a word, and the template
    // would run with no document.
    if (id <= 0)
        throw ExReport(Format(Traduire(QStringLiteral("Aucun document à imprimer (type %s)")), {Rogner(typeEdition)}));
    TxDemandeEdition d;
    d.TypeEdition = typeEdition;
    d.Document = QString::number(id);
    return ContexteDemande(d, numero);
}

bool DeclarerDernierDocument(TxContexteEdition& contexte, const QString& typeEdition)
{
    const QString type = Rogner(typeEdition);
    auto* source = dynamic_cast<TxSourceEditions*>(contexte.Source.get());
    if (!source || !TxPiecesVente::EstTypeEditionPiece(type))
        return false;
    qint64 dernier = 0;
    DateHeure dateDernier;
    // Both tables are searched; the TableDuType test below keeps a code from being taken from a
    // table that is not its own.
    for (const QString& table : {QStringLiteral("PIECES_VENTE"), QStringLiteral("PIECES_ACHAT")}) {
        QStringList codes;
        {
            auto q = Connexion().Requete(QStringLiteral("SELECT DISTINCT TYPE_PIECE FROM %1").arg(table));
            for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant()) {
                const QString code = Rogner(q->Champ(0).Texte());
                if (TxPiecesVente::TableDuType(code) == table && MemeTexteSansCasse(TxPiecesVente::TypeEdition(code), type))
                    codes << code;
            }
        }
        for (const QString& code : std::as_const(codes)) {
            // A document declared earlier is kept as it is and counts as success, even if a newer
            // one exists.
            if (source->DocumentDeclare(TxPiecesVente::NomEdition(code)))
                return true;
            auto q = Connexion().Requete(
                QStringLiteral("SELECT FIRST 1 ID_PIECE, DATE_PIECE FROM %1 WHERE TYPE_PIECE = ? ORDER BY DATE_PIECE DESC, ID_PIECE DESC")
                    .arg(table));
            q->Lier(0, code);
            if (q->Ouvrir()) {
                const DateHeure d = q->Champ(1).Date();
                // Compares the newest piece of each code: id 40 dated 3 March, then id 12 dated 5
                // March, leaves 12, since the date decides and not the id. On equal dates the one
                // found first stays.
                if (dernier == 0 || d > dateDernier) {
                    dernier = q->Champ(0).Entier64();
                    dateDernier = d;
                }
            }
        }
    }
    if (dernier <= 0)
        return false;
    source->DeclarerDocument(dernier);
    return true;
}

namespace {

// A kind a screen feeds: the rows its print would give, in a source of its
// own, unless the context's source came from that screen.
QString PreparerApercuEcran(TxContexteEdition& contexte, const QString& type)
{
    const TxApercuEcran ecran = TxApercusEcrans::De(type);
    auto* source = dynamic_cast<TxSourceEditions*>(contexte.Source.get());
    if (!ecran.Preparer || !source)
        return {};
    if (source->AListeCourante() || (!ecran.Racine.isEmpty() && source->DocumentDeclare(ecran.Racine)))
        return {};
    // Filled apart and put into contexte after Preparer succeeds, so a refusal leaves the context
    // with the source it had.
    const PxSourceEditions neuve = TxSourceEditions::Creer();
    neuve->DefinirDossierRessources(source->DossierRessources());
    TxDemandeEdition demande;
    demande.TypeEdition = type;
    if (!ecran.Preparer(demande, *neuve))
        return Format(Traduire(QStringLiteral("Aperçu : %s dans ce dossier pour le montrer.")), {ecran.Absence});
    // Adds what Preparer wrote in the request; what it declared straight in neuve is already
    // there.
    AlimenterSource(*neuve, demande);
    contexte.Source = neuve;
    return {};
}

} // namespace

QString PreparerApercuModele(TxContexteEdition& contexte, const QString& typeEdition)
{
    const QString type = Rogner(typeEdition);
    if (!TxPiecesVente::EstTypeEditionPiece(type))
        return PreparerApercuEcran(contexte, type);
    if (auto* source = dynamic_cast<TxSourceEditions*>(contexte.Source.get())) {
        bool declare = false;
        // Several codes may share one type, and one of them being declared is enough.
        for (const QString& code : TxPiecesVente::TypesConnus())
            declare = declare
                || (MemeTexteSansCasse(TxPiecesVente::TypeEdition(code), type)
                    && source->DocumentDeclare(TxPiecesVente::NomEdition(code)));
        // A source of its own: the roots of a document declared before
        // (an Avoir's deposit is "AvoirAcompte") would hide this one's.
        if (!declare) {
            const PxSourceEditions neuve = TxSourceEditions::Creer();
            neuve->DefinirDossierRessources(source->DossierRessources());
            contexte.Source = neuve;
        }
    }
    // Must follow the replacement above, since it declares into the source that contexte holds at
    // this point.
    if (DeclarerDernierDocument(contexte, type))
        return {};
    return Format(Traduire(QStringLiteral("Aperçu : aucun document « %s » dans ce dossier pour le montrer.")),
                  {LibelleTypeEdition(type)});
}

std::unique_ptr<TxDocumentRendu> RendreDocumentType(const QString& typeEdition, qint64 id, int32_t numero,
                                                    QString* dossierImages)
{
    const TxContexteEdition c = ContexteDocument(typeEdition, id, numero);
    // Handed out because the context ends with this function, while PdfDocument and PdfFacturX
    // still need the folder to build the file.
    if (dossierImages)
        *dossierImages = DossierImagesContexte(c);
    return RendreDocument(c, rdApercu);
}

QByteArray PdfDocument(const QString& typeEdition, qint64 id, int32_t numero)
{
    QString images;
    const auto document = RendreDocumentType(typeEdition, id, numero, &images);
    return PdfEnOctets(document.get(), images);
}

namespace {

void ExigerAssemblageFacturX(const QByteArray& cii)
{
    if (cii.trimmed().isEmpty())
        throw ExReport(Traduire(QStringLiteral("Factur-X : le XML de la facture est vide")));
    if (!AssembleurFacturXInstalle())
        throw ExReport(QStringLiteral("Factur-X : l'assemblage des factures n'est pas installé"));
}

} // namespace

QByteArray PdfFacturX(const QString& typeEdition, qint64 id, const QByteArray& cii, const QString& identifiant,
                      const TxIdentiteFacturX& identite, int32_t numero)
{
    // Checked before the rendering, so that an empty XML or a missing assembler stops the call
    // before a document is read and laid out.
    ExigerAssemblageFacturX(cii);
    QString images;
    const auto document = RendreDocumentType(typeEdition, id, numero, &images);
    return AssemblerPdfFacturX(document.get(), images, cii, identifiant, identite);
}

QByteArray PdfFacturX(const zov::TxPieceVente& piece, const QByteArray& cii, const QString& identifiant,
                      const TxIdentiteFacturX& identite, int32_t numero)
{
    ExigerAssemblageFacturX(cii);
    if (!piece.Existant)
        throw ExReport(Traduire(QStringLiteral("Ce document n'existe plus.")));
    TxDemandeEdition d;
    // d.Document stays empty, so ContexteDemande declares no record; the piece in memory is
    // declared below instead, before RendreDocument runs on the context.
    d.TypeEdition = TxPiecesVente::TypeEdition(piece.TypePiece);
    const TxContexteEdition c = ContexteDemande(d, numero);
    if (auto* source = dynamic_cast<TxSourceEditions*>(c.Source.get()))
        source->DeclarerPiece(piece);
    const auto document = RendreDocument(c, rdApercu);
    return AssemblerPdfFacturX(document.get(), DossierImagesContexte(c), cii, identifiant, identite);
}

} // namespace zov::report
