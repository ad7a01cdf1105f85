/*
 * Applies small changes straight to stored documents, and builds new ones from them. The writing
 * functions run in one transaction, where they read the stored row again, check owner and state,
 * and refuse by throwing EZov. Retoucher and ReaffecterUtilisateur also compare VERSION_LIGNE with
 * the caller's record and copy the new version back into it once the transaction is over.
 * PoserSuivi, Supprimer and NouvelleVersion know the document by id alone, and take its table from
 * that id. Copier works in memory and leaves the saving to its caller.
 */
#include "data/documents/RetouchesPiece.h"
#include "core/DroitsEnVigueur.h"

#include "core/Connexion.h"
#include "core/EnregistrementIncertain.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Session.h"
#include "core/Types.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/ControlesPiece.h"
#include "data/documents/CrochetsModules.h"
#include "data/documents/IngredientsPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/Sections.h"
#include "data/documents/SuiviPiece.h"

namespace zov::TxPiecesVente {

namespace {

// Created on first use, so the hooks can be installed at any moment of the start-up. Until then
// both functions are empty, and NouvelleVersion tests them before calling.
TxAppuisCopieVehicules& AppuisCopie()
{
    static TxAppuisCopieVehicules a;
    return a;
}

// Compares codes without regard to case or outer blanks: " annule " matches "ANNULE".
bool Est(const QString& texte, const char* code)
{
    return Rogner(texte).compare(QLatin1String(code), Qt::CaseInsensitive) == 0;
}

// ETAT of the stored row, trimmed; empty when the row is gone.
QString EtatStocke(qint64 idPiece)
{
    return Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT ETAT FROM ") + TableDeId(idPiece)
                                                 + QStringLiteral(" WHERE ID_PIECE = ?"),
                                             {idPiece}, {}));
}

// Empty when no row has this id; PoserSuivi asks only after EtatStocke has shown that the row
// exists.
QString TypeDeId(qint64 idPiece)
{
    return Connexion().ScalaireChaine(QStringLiteral("SELECT TYPE_PIECE FROM ") + TableDeId(idPiece)
                                          + QStringLiteral(" WHERE ID_PIECE = ?"),
                                      {idPiece}, QString());
}

// A missing row and a blank follow-up both read as empty, so this cannot tell whether the document
// still exists; EtatStocke does that.
QString SuiviStocke(qint64 idPiece)
{
    return Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT SUIVI FROM ") + TableDeId(idPiece)
                                                 + QStringLiteral(" WHERE ID_PIECE = ?"),
                                             {idPiece}, {}));
}

// Leading blanks of an address line count, trailing ones do not.
QString RognerDroite(const QString& t)
{
    qsizetype n = t.size();
    // A text made of blanks alone runs down to zero and gives an empty string.
    while (n > 0 && t.at(n - 1).isSpace())
        --n;
    return t.left(n);
}

// Covers each address field that Retoucher writes, so that an unchanged address is not taken for a
// change because of padding. Case counts, and so does an indent in the street lines: "12 rue"
// equals "12 rue  " but differs from " 12 rue". A field added to the UPDATE in Retoucher must be
// added here too, or its change on a deposited invoice would be dropped without a message.
bool MemeAdresse(const TxAdressePiece& a, const TxAdressePiece& b)
{
    return Rogner(a.Civilite) == Rogner(b.Civilite) && Rogner(a.Nom) == Rogner(b.Nom)
        && RognerDroite(a.Adresse) == RognerDroite(b.Adresse) && Rogner(a.CodePostal) == Rogner(b.CodePostal)
        && Rogner(a.Ville) == Rogner(b.Ville) && Rogner(a.Pays) == Rogner(b.Pays) && Rogner(a.Contact) == Rogner(b.Contact)
        && a.IdContact == b.IdContact;
}

// The stored, non-computed columns of a table in table order, without those named.
QStringList Colonnes(const QString& table, const QStringList& sauf)
{
    QStringList r;
    // The columns come from Firebird's own catalogue, so a column added to the table later is
    // copied by NouvelleVersion without a change here, unless it is put in the excluded list.
    // Computed columns cannot be inserted into and are left out by the RDB$COMPUTED_BLR test.
    // Catalogue names are padded with blanks, hence TRIM.
    auto q = Connexion().Requete(QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF "
                                                "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                                "WHERE RF.RDB$RELATION_NAME = :T AND F.RDB$COMPUTED_BLR IS NULL "
                                                "ORDER BY RF.RDB$FIELD_POSITION"));
    q->Lier(QStringLiteral("T"), table);
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); q->Suivant()) {
        const QString c = Rogner(q->Champ(0).Texte());
        bool exclue = false;
        for (const QString& s : sauf)
            exclue = exclue || c.compare(s, Qt::CaseInsensitive) == 0;
        if (!exclue)
            r << c;
    }
    return r;
}

} // namespace

// Replaces both hooks at once; a function left empty in the argument switches that copy off.
void DefinirAppuisCopieVehicules(const TxAppuisCopieVehicules& appuis) { AppuisCopie() = appuis; }

void ReaffecterUtilisateur(TxPieceVente& piece, int32_t idUtilisateur)
{
    // The session's flag gives a quick refusal without a query; the current right is checked again
    // inside the transaction.
    if (!Session().Utilisateur().EstAdmin)
        throw EZov(Traduire(QStringLiteral("Seul un administrateur réaffecte un document à un autre utilisateur.")));
    if (!piece.Existant)
        throw EZov(Traduire(QStringLiteral("Enregistrez d'abord le document.")));
    int32_t version = 0;
    QString nom;
    Connexion().DansTransaction([&] {
        // An administrator still, as the dossier says now.
        ExigerAdministrateurEnVigueur();
        // The version in the WHERE clause is the lock: an editor holding version 7 of a row now at
        // 8 matches nothing, no row comes back, and the reassignment is refused. A row deleted
        // meanwhile ends the same way.
        auto q = Connexion().Requete(QStringLiteral("UPDATE ") + TableDuType(piece.TypePiece)
                                     + QStringLiteral(" SET ID_UTILISATEUR = ?, VERSION_LIGNE = VERSION_LIGNE + 1 "
                                                      "WHERE ID_PIECE = ? AND VERSION_LIGNE = ? RETURNING VERSION_LIGNE"));
        // Bound by position: owner, id, version. An id of 0 or less is stored as NULL, not as a
        // user number.
        q->LierPositions({idUtilisateur > 0 ? QVariant(idUtilisateur) : QVariant(), piece.Id, piece.VersionLigne});
        if (!q->Ouvrir())
            throw EZov(Traduire(QStringLiteral("Ce document a été modifié sur un autre poste : rechargez-le avant de le réaffecter.")));
        version = q->Champ(0).Entier();
        q->Fermer();
        // The name falls back on the user's code when NOM is null, and stays empty when the
        // document is given to nobody.
        if (idUtilisateur > 0)
            nom = Rogner(Connexion().ScalaireChaine(
                QStringLiteral("SELECT COALESCE(NOM, CODE, '') FROM UTILISATEURS WHERE ID_UTILISATEUR = ?"), {idUtilisateur}, {}));
    });
    // The record changes only after the transaction has ended, so a refusal leaves it as it was.
    // It needs the new version, or its own next write would be refused as outdated.
    piece.VersionLigne = version;
    piece.IdUtilisateur = idUtilisateur;
    piece.NomUtilisateur = nom;
}

// Judges the fields of the record alone, without a query, so the answer is as fresh as the record.
// Retoucher therefore asks twice, for the caller's record and for the row just loaded.
bool Retouchable(const TxPieceVente& piece)
{
    return piece.Existant && piece.EstValidee() && !piece.EstAchat()
        && (piece.EstFacture() || piece.EstAvoir() || piece.EstAcompte() || piece.EstAvoirAcompte()) && !piece.EstRemplacee()
        && !Est(piece.Suivi, "ANNULE");
}

bool EmiseElectroniquement(qint64 idPiece)
{
    // A document not yet saved has no id and cannot have been deposited.
    if (idPiece <= 0)
        return false;
    // Either sign is enough: a deposit date on the document, or an outgoing flow with its own
    // deposit date. A flow that is prepared but not yet deposited does not count, so the addresses
    // can still change.
    return Connexion().ScalaireEntier(
               QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE P WHERE P.ID_PIECE = ? AND (P.DEPOSEE_LE IS NOT NULL OR "
                              "EXISTS (SELECT 1 FROM FE_FLUX F WHERE F.ID_PIECE = P.ID_PIECE AND F.SENS = 'EMIS' AND "
                              "F.DEPOSE_LE IS NOT NULL))"),
               {idPiece}, 0)
        > 0;
}

// Writes the retouched fields in one UPDATE whose text depends on whether the invoice has been
// deposited electronically. Other changes made in the record, to its lines or amounts for
// instance, are not stored by this call.
void Retoucher(TxPieceVente& piece)
{
    const QString pasRetouchable =
        Traduire(QStringLiteral("Seule une facture, un avoir ou un acompte de vente validés se retouchent ainsi."));
    if (!Retouchable(piece))
        throw EZov(pasRetouchable);
    int32_t version = 0;
    DateHeure modifie;
    Connexion().DansTransaction([&] {
        // Loaded inside the transaction because the caller's record may be old: the document may
        // have been cancelled, replaced or deleted since it was opened.
        const TxPieceVente stockee = Charger(piece.Id);
        if (!stockee.Existant)
            throw EZov(Traduire(QStringLiteral("Ce document a été supprimé par un autre poste.")));
        // The right is looked up for the stored type, not for the type the caller's record claims.
        const TxDroitEnVigueur droit(CleDroits(stockee.TypePiece), dModifier);
        if (!Retouchable(stockee))
            throw EZov(pasRetouchable);
        ExigerProprietaire(piece.Id);
        // Read once and used for the refusal, for the SQL text and for the binding. The address
        // parameters exist in the statement only when this is false, so the three places must
        // agree.
        const bool emise = EmiseElectroniquement(piece.Id);
        // A changed address is refused aloud here; without this test the statement below would
        // leave the addresses out and the user would believe them saved.
        if (emise && (!MemeAdresse(piece.Facturation, stockee.Facturation) || !MemeAdresse(piece.Livraison, stockee.Livraison)))
            throw EZov(Traduire(QStringLiteral("Cette facture est déposée en facture électronique : ses adresses ne changent plus.")));
        QString sql = QStringLiteral("UPDATE ") + TableDuType(stockee.TypePiece) + QStringLiteral(" SET ");
        if (!emise)
            sql += QStringLiteral("FACT_CIVILITE = :FCIV, FACT_NOM = :FNOM, FACT_ADRESSE = :FADR, FACT_CODE_POSTAL = :FCP, "
                                  "FACT_VILLE = :FVIL, FACT_PAYS = :FPAYS, LIVR_CIVILITE = :LCIV, LIVR_NOM = :LNOM, "
                                  "LIVR_ADRESSE = :LADR, LIVR_CODE_POSTAL = :LCP, LIVR_VILLE = :LVIL, LIVR_PAYS = :LPAYS, "
                                  "FACT_ID_CONTACT = :FCTC, FACT_CONTACT = :FCTN, LIVR_ID_CONTACT = :LCTC, LIVR_CONTACT = :LCTN, ");
        sql += QStringLiteral("NOTE = :NOTE, ID_REPRESENTANT = :REPR, ID_TRANSPORTEUR = :TRANSP, ID_CLASSEUR = :CLAS, "
                              "MODIFIE_LE = CURRENT_TIMESTAMP, VERSION_LIGNE = VERSION_LIGNE + 1 "
                              "WHERE ID_PIECE = :ID AND VERSION_LIGNE = :VER RETURNING VERSION_LIGNE, MODIFIE_LE");
        auto q = Connexion().Requete(sql);
        if (!emise) {
            const TxAdressePiece& f = piece.Facturation;
            const TxAdressePiece& l = piece.Livraison;
            TxPiecesVente::ParamTexteOuNull(*q, QStringLiteral("FCIV"), f.Civilite);
            TxPiecesVente::ParamTexteOuNull(*q, QStringLiteral("FNOM"), f.Nom);
            TxPiecesVente::ParamTexteOuNull(*q, QStringLiteral("FADR"), f.Adresse);
            TxPiecesVente::ParamTexteOuNull(*q, QStringLiteral("FCP"), f.CodePostal);
            TxPiecesVente::ParamTexteOuNull(*q, QStringLiteral("FVIL"), f.Ville);
            TxPiecesVente::ParamTexteOuNull(*q, QStringLiteral("FPAYS"), f.Pays);
            TxPiecesVente::ParamTexteOuNull(*q, QStringLiteral("LCIV"), l.Civilite);
            TxPiecesVente::ParamTexteOuNull(*q, QStringLiteral("LNOM"), l.Nom);
            TxPiecesVente::ParamTexteOuNull(*q, QStringLiteral("LADR"), l.Adresse);
            TxPiecesVente::ParamTexteOuNull(*q, QStringLiteral("LCP"), l.CodePostal);
            TxPiecesVente::ParamTexteOuNull(*q, QStringLiteral("LVIL"), l.Ville);
            TxPiecesVente::ParamTexteOuNull(*q, QStringLiteral("LPAYS"), l.Pays);
            ParamEntierOuNull(*q, QStringLiteral("FCTC"), f.IdContact);
            TxPiecesVente::ParamTexteOuNull(*q, QStringLiteral("FCTN"), f.Contact);
            ParamEntierOuNull(*q, QStringLiteral("LCTC"), l.IdContact);
            TxPiecesVente::ParamTexteOuNull(*q, QStringLiteral("LCTN"), l.Contact);
        }
        q->Lier(QStringLiteral("NOTE"), piece.Note);
        ParamEntierOuNull(*q, QStringLiteral("REPR"), piece.IdRepresentant);
        ParamEntierOuNull(*q, QStringLiteral("TRANSP"), piece.IdTransporteur);
        ParamEntierOuNull(*q, QStringLiteral("CLAS"), piece.IdClasseur);
        q->Lier(QStringLiteral("ID"), piece.Id);
        // The version is the one the caller loaded. Taking that of the row read above would match
        // every time and overwrite what another workstation saved in between.
        q->Lier(QStringLiteral("VER"), piece.VersionLigne);
        // No returned row means that the version has moved on since the caller loaded the
        // document.
        if (!q->Ouvrir())
            throw EZov(Traduire(QStringLiteral("Ce document a été modifié par un autre poste : rechargez-le avant de le retoucher.")));
        version = q->Champ("VERSION_LIGNE").Entier();
        modifie = q->Champ("MODIFIE_LE").Date();
    });
    piece.VersionLigne = version;
    piece.ModifieLe = modifie;
}

// Changes the follow-up by id, without comparing versions: of two calls in a row the later one
// stands. The raised VERSION_LIGNE still makes an open editor reload before it saves.
void PoserSuivi(qint64 idPiece, const QString& code, const QString& note)
{
    const QString c = Rogner(code);
    Connexion().DansTransaction([&] {
        // Comes first because the type and right looked up next need an existing row.
        if (EtatStocke(idPiece).isEmpty())
            throw EZov(Traduire(QStringLiteral("Ce document n'existe plus.")));
        const TxDroitEnVigueur droit(CleDroits(TypeDeId(idPiece)), dModifier);
        ExigerProprietaire(idPiece);
        // NouvelleVersion sets this code together with creating the successor; set by hand it
        // would freeze a quote that has none.
        if (Est(c, "REMPLACE"))
            throw EZov(Traduire(QStringLiteral("Le suivi Remplacée se pose par Nouvelle version, pas à la main.")));
        // Read from the table and not from the caller, since the successor may have been created
        // on another workstation a moment ago.
        if (Est(SuiviStocke(idPiece), "REMPLACE"))
            throw EZov(Traduire(QStringLiteral("Cette version du devis est remplacée par la suivante : elle ne se modifie plus.")));
        if (Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ETATS_SUIVI WHERE CODE = ?"), {c}, 0) == 0)
            throw EZov(Format(Traduire(QStringLiteral("Aucun état de suivi %s.")), {c}));
        ControlerSuivi(idPiece, c);
        // The note is written each time, so an empty one erases the note of the previous
        // follow-up.
        Connexion().Executer(QStringLiteral("UPDATE ") + TableDeId(idPiece)
                                 + QStringLiteral(" SET SUIVI = ?, SUIVI_LE = CURRENT_TIMESTAMP, SUIVI_NOTE = ?, "
                                                  "MODIFIE_LE = CURRENT_TIMESTAMP, VERSION_LIGNE = VERSION_LIGNE + 1 "
                                                  "WHERE ID_PIECE = ?"),
                             {c, note, idPiece});
    });
}

void Supprimer(qint64 idPiece)
{
    Connexion().DansTransaction([&] {
        const QString etat = EtatStocke(idPiece);
        // Deleting twice, or after another workstation did, ends quietly and not with an error.
        if (etat.isEmpty())
            return;
        ExigerProprietaire(idPiece);
        // The state is read in the same transaction as the DELETE, so a draft validated since the
        // list was shown is refused here.
        if (etat != QLatin1String("BROUILLON"))
            throw EZov(Traduire(QStringLiteral(
                "Un document numéroté ne se supprime pas : son suivi passe annulé, et il reste dans l'historique.")));
        Connexion().Executer(QStringLiteral("DELETE FROM ") + TableDeId(idPiece) + QStringLiteral(" WHERE ID_PIECE = ?"),
                             {idPiece});
    });
}

// Copies the header and lines under the next INDICE, then what hangs on them, and marks the source
// as replaced last. One transaction holds it all, so a failure midway does not leave two current
// versions or a replaced quote without a successor. Returns the id of the new row.
qint64 NouvelleVersion(qint64 idPiece)
{
    qint64 nouvelle = 0;
    Connexion().DansTransaction([&] {
        const QString table = TableDeId(idPiece);
        const QString tableLignes = TableLignesDeId(idPiece);
        const bool achat = EstIdAchat(idPiece);
        auto q = Connexion().Requete(QStringLiteral("SELECT ETAT, NUMERO, TYPE_PIECE, SUIVI, INDICE FROM ") + table
                                     + QStringLiteral(" WHERE ID_PIECE = ?"));
        q->Lier(0, idPiece);
        const QString etat = q->Ouvrir() ? Rogner(q->Champ("ETAT").Texte()) : QString();
        if (etat.isEmpty())
            throw EZov(Traduire(QStringLiteral("Ce document n'existe plus.")));
        const QString numero = Rogner(q->Champ("NUMERO").Texte());
        const QString type = Rogner(q->Champ("TYPE_PIECE").Texte());
        const QString suivi = Rogner(q->Champ("SUIVI").Texte());
        // A null INDICE counts as version 1, as in the COALESCE of the MAX query below; the two
        // must agree for the comparison to work.
        const int32_t version = q->Champ("INDICE").EstNull() ? 1 : q->Champ("INDICE").Entier();
        q->Fermer();
        ExigerProprietaire(idPiece);
        // The type is compared through its sales equivalent, so a quote on the purchase side
        // passes too. A draft fails on its missing number or on its state.
        if (numero.isEmpty() || etat != QLatin1String("VALIDE") || TypeEquivalentVente(type) != QLatin1String("DEVCLI"))
            throw EZov(Traduire(QStringLiteral("Seul un devis numéroté et non transféré prend une nouvelle version.")));
        if (Est(suivi, "REMPLACE"))
            throw EZov(Traduire(QStringLiteral("Cette version est déjà remplacée : la nouvelle version part de la dernière.")));
        const QString typeDevis = TypeDuCote(QStringLiteral("DEVCLI"), achat);
        const int32_t derniere = Connexion().ScalaireEntier(QStringLiteral("SELECT COALESCE(MAX(INDICE), 1) FROM ") + table
                                                                + QStringLiteral(" WHERE TYPE_PIECE = ? AND NUMERO = ?"),
                                                            {typeDevis, numero}, 1);
        // With versions 1 to 3 stored, starting from 2 is refused: the copy would take INDICE 3,
        // which already exists.
        if (version != derniere)
            throw EZov(Traduire(QStringLiteral("Seule la dernière version d'un devis prend une version suivante.")));
        // Version 98 may still produce 99; from 99 on the request is refused.
        if (version > 98)
            throw EZov(Traduire(QStringLiteral("Un devis ne prend pas plus de 99 versions.")));

        // Firebird 3 refuses RETURNING on a multi-row insert: the new row is
        // found again by kind, number and version.
        const QStringList entete = Colonnes(
            table, {QStringLiteral("ID_PIECE"), QStringLiteral("INDICE"), QStringLiteral("ETAT"), QStringLiteral("VALIDE_LE"),
                    QStringLiteral("VALIDEE_LE"), QStringLiteral("ID_VALIDEE_PAR"), QStringLiteral("SUIVI"),
                    QStringLiteral("SUIVI_LE"), QStringLiteral("SUIVI_NOTE"), QStringLiteral("CREE_LE"),
                    QStringLiteral("MODIFIE_LE"), QStringLiteral("VERSION_LIGNE"), QStringLiteral("ID_UTILISATEUR"),
                    QStringLiteral("ID_PIECE_ORIGINE"), QStringLiteral("DATE_PIECE"), QStringLiteral("DATE_VALIDITE"),
                    // The key of the save that wrote the source: one row's.
                    QStringLiteral("CLE_ENREGISTREMENT")});
        // The same list names the target columns and the selected ones, so they pair up by
        // position. The excluded columns are either set explicitly after the list, in the same
        // order in both halves, or left to the database, such as the id and the creation time.
        const QString liste = entete.join(QStringLiteral(", "));
        Connexion().Executer(
            QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + liste
                + QStringLiteral(", INDICE, ETAT, VALIDE_LE, SUIVI, SUIVI_LE, ID_UTILISATEUR, DATE_PIECE, DATE_VALIDITE) SELECT ")
                + liste
                + QStringLiteral(", ?, 'VALIDE', CURRENT_TIMESTAMP, 'ATTENTE', CURRENT_TIMESTAMP, "
                                 "CAST(RDB$GET_CONTEXT('USER_SESSION', 'ZOV_UTILISATEUR') AS INTEGER), CURRENT_DATE, "
                                 "DATEADD(30 DAY TO CURRENT_DATE) FROM ")
                + table + QStringLiteral(" WHERE ID_PIECE = ?"),
            {version + 1, idPiece});
        nouvelle = Connexion().ScalaireInt64(QStringLiteral("SELECT MAX(ID_PIECE) FROM ") + table
                                                 + QStringLiteral(" WHERE TYPE_PIECE = ? AND NUMERO = ? AND INDICE = ?"),
                                             {type, numero, version + 1}, 0);
        if (nouvelle <= 0)
            throw EZov(Traduire(QStringLiteral("La nouvelle version n'a pas été créée.")));
        NoterCreation(table, QStringLiteral("ID_PIECE"), nouvelle);

        // ORDRE is not excluded, so each copied line keeps its order number. CopierSections relies
        // on that to pair the old lines with the new ones.
        const QString lignes =
            Colonnes(tableLignes, {QStringLiteral("ID_LIGNE"), QStringLiteral("ID_PIECE"), QStringLiteral("CREE_LE"),
                                   QStringLiteral("MODIFIE_LE"), QStringLiteral("VERSION_LIGNE")})
                .join(QStringLiteral(", "));
        Connexion().Executer(QStringLiteral("INSERT INTO ") + tableLignes + QStringLiteral(" (") + lignes
                                 + QStringLiteral(", ID_PIECE) SELECT ") + lignes + QStringLiteral(", ? FROM ") + tableLignes
                                 + QStringLiteral(" WHERE ID_PIECE = ? ORDER BY ORDRE, ID_LIGNE"),
                             {nouvelle, idPiece});

        if (!achat) {
            // Each copy goes only into a target that has no rows of its kind.
            if (AppuisCopie().CopierVehicules)
                AppuisCopie().CopierVehicules(idPiece, nouvelle);
            if (AppuisCopie().CopierTravaux)
                AppuisCopie().CopierTravaux(idPiece, nouvelle);
            // Must follow the copies of lines and vehicles: it joins the target's rows of both,
            // and without them it finds no pair and inserts nothing.
            CopierSections(idPiece, nouvelle);
            CopierIngredientsPiece(idPiece, nouvelle);
            if (xModuleNouvelleVersion)
                xModuleNouvelleVersion(idPiece, nouvelle);
        }

        // From here on the source is closed: PoserSuivi refuses to change its follow-up and
        // another NouvelleVersion on it is refused. The raised version also turns away an editor
        // that still has it open.
        Connexion().Executer(QStringLiteral("UPDATE ") + table
                                 + QStringLiteral(" SET SUIVI = 'REMPLACE', SUIVI_LE = CURRENT_TIMESTAMP, "
                                                  "MODIFIE_LE = CURRENT_TIMESTAMP, VERSION_LIGNE = VERSION_LIGNE + 1 "
                                                  "WHERE ID_PIECE = ?"),
                             {idPiece});
    });
    return nouvelle;
}

// The contact chosen for the billing address comes first, whatever its ACTIF flag. If it has no
// address, the customer's active contact with the lowest id and a non-blank address is taken.
QString CourrielDestinataire(const TxPieceVente& piece)
{
    QString r;
    if (piece.Facturation.IdContact > 0)
        r = Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT EMAIL FROM TIERS_CONTACTS WHERE ID_CONTACT = ?"),
                                              {piece.Facturation.IdContact}, {}));
    // Adding 0 to the sort column keeps Firebird from walking the ID_CONTACT index for the order,
    // so the filter on ID_TIERS can drive the search.
    if (r.isEmpty() && piece.IdTiers > 0)
        r = Rogner(Connexion().ScalaireChaine(
            QStringLiteral("SELECT FIRST 1 EMAIL FROM TIERS_CONTACTS WHERE ID_TIERS = ? AND ACTIF AND EMAIL IS NOT NULL AND "
                           "TRIM(EMAIL) <> '' ORDER BY ID_CONTACT + 0"),
            {piece.IdTiers}, {}));
    return r;
}

// Loads the source in full, then resets what ties it to its past: identity, dates, owner,
// validation, links and progress. What is not reset here comes across, such as the addresses, the
// vehicles and the lines with their order.
TxPieceVente Copier(qint64 idPiece)
{
    TxPieceVente p = Charger(idPiece);
    if (!p.Existant)
        throw EZov(Traduire(QStringLiteral("Ce document n'existe plus.")));
    // Read once, so that the follow-up time and the document date agree even around midnight.
    const DateHeure maintenant = MaintenantPieces();
    const DateHeure aujourdhui = maintenant.SansHeure();
    p.Id = 0;
    p.Numero.clear();
    p.Indice = 1;
    p.Etat = QStringLiteral("BROUILLON");
    p.Suivi = QStringLiteral("ATTENTE");
    p.SuiviLe = maintenant;
    p.SuiviNote.clear();
    p.DatePiece = aujourdhui;
    // Thirty days, like the DATEADD in NouvelleVersion: a copy made on 1 March is valid until 31
    // March.
    p.DateValidite = aujourdhui + 30;
    p.IdPieceOrigine = 0;
    p.IdUtilisateur = 0;
    p.NomUtilisateur.clear();
    p.CreeLe = p.ModifieLe = p.ValideLe = p.ValideeLe = DateHeure();
    p.IdValideePar = 0;
    p.NomValideePar.clear();
    p.VersionLigne = 0;
    // With no id, version 0 and this flag down, the record counts as unsaved;
    // ReaffecterUtilisateur and Retoucher refuse it until it is stored.
    p.Existant = false;
    p.NumeroOrigine.clear();
    p.DateEcheance = DateHeure();
    p.EcheancesSaisies.clear();
    // The vehicles stay, but no longer point at the source's rows. Section titles still find them,
    // because CleVehicule builds its key from IdVehicule, the plate or the VIN and not from this
    // id.
    for (auto& v : p.Vehicules)
        v.Id = 0;
    p.Reparation.Vider();
    p.Travaux.clear();
    p.TravauxFaits.clear();
    p.AcomptesFactures = Monnaie();
    p.PeriodeDerniere = p.PeriodeDu = p.PeriodeAu = DateHeure();
    // The copied lines start with nothing transferred and no origin, otherwise the draft would
    // look partly used up. Ordre and OrdreParent stay, which keeps components attached to their
    // composed article.
    for (auto& l : p.Lignes) {
        l.Id = 0;
        l.IdPieceOrigine = 0;
        l.IdLigneOrigine = 0;
        l.QuantiteTransformee = 0;
        l.Solde = false;
    }
    // Comes last, once the invoiced deposits and the line fields have been reset.
    p.CalculerTotaux();
    return p;
}

} // namespace zov::TxPiecesVente
