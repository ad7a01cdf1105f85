/*
 * Keeps the directory addresses of customers in TIERS_ADRESSES_FE and compares them with what the
 * dossier's platform returns. The address rules sit in TypeDe and ErreurAdresse: a typed address
 * meets them in Enregistrer, a directory line in LireAnnuaire and again in Integrer. LireAnnuaire
 * stores nothing; its lines go to Integrer, which adds or refreshes rows, or serve Verifier, which
 * only refreshes the active state of rows already stored. A record to be updated must carry the
 * VersionLigne that Lire gave it, since Enregistrer matches on it.
 */
#include "einvoice/AdressesFe.h"

#include "core/Connexion.h"
#include "core/Langue.h"
#include "einvoice/Modele.h"
#include "einvoice/Plateformes.h"

#include <algorithm>

namespace zov {

namespace {

// Compares with ASCII bounds instead of using isDigit, which also accepts the digits of other
// scripts. An empty text is not a number, so callers need no separate test for it.
bool ChiffresSeuls(QStringView t)
{
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return !t.isEmpty();
}

// A character as a message shows it: a control one by its code.
QString Lisible(QChar c)
{
    // A tab, code 9, becomes U+0009: four hexadecimal digits, padded with zeros.
    return c.isPrint() ? QString(c) : QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
}

// The whole text, with each unprintable character in brackets so that it stands apart from its
// neighbours: A, tab, B reads A[U+0009]B.
QString Lisible(const QString& t)
{
    QString r;
    for (QChar c : t)
        r += c.isPrint() ? QString(c) : u'[' + Lisible(c) + u']';
    return r;
}

// A null column is kept apart from FALSE: it means the state is not known, not that the address is
// inactive.
TxEtatAnnuaire Etat(const TxChamp& c)
{
    if (c.EstNull())
        return TxEtatAnnuaire::eaInconnu;
    return c.Booleen() ? TxEtatAnnuaire::eaActive : TxEtatAnnuaire::eaInactive;
}

} // namespace

// The wording follows the stored type, not the shape of the address. Type SIRET with
// 732829320_73282932000074 adds the words for establishment 73282932000074; without an underscore
// nothing is added for SIRET or SUFFIXE.
QString TxAdresseFe::EnClair() const
{
    QString t = Adresse;
    const qsizetype i = Adresse.indexOf(u'_');
    if (TypeAdresse == QLatin1String("SIREN"))
        t += QStringLiteral(" (") + Traduire(QStringLiteral("l'entreprise")) + u')';
    else if (TypeAdresse == QLatin1String("SIRET") && i >= 0)
        t += QStringLiteral(" (") + Traduire(QStringLiteral("établissement %1")).arg(Adresse.mid(i + 1)) + u')';
    else if (TypeAdresse == QLatin1String("SUFFIXE") && i >= 0)
        t += QStringLiteral(" (") + Traduire(QStringLiteral("service %1")).arg(Adresse.mid(i + 1)) + u')';
    if (!Libelle.isEmpty())
        t += QStringLiteral(" - ") + Libelle;
    return t;
}

namespace TxAdressesFe {

QVector<TxAdresseFe> Lire(int32_t idTiers)
{
    QVector<TxAdresseFe> r;
    // The default address sorts first, as TRUE comes before FALSE in descending order. The fields
    // below are read by position, so a column added to or moved in this list must be moved there
    // too.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT ID_ADRESSE_FE, ID_TIERS, TYPE_ADRESSE, ADRESSE, SCHEMA, LIBELLE, PAR_DEFAUT, ACTIVE, SOURCE, VERIFIEE_LE, VERSION_LIGNE "
        "FROM TIERS_ADRESSES_FE WHERE ID_TIERS = :T ORDER BY PAR_DEFAUT DESC, ADRESSE"));
    q->Lier(QStringLiteral("T"), idTiers);
    for (bool l = q->Ouvrir(); l && !q->Eof(); l = q->Suivant()) {
        TxAdresseFe a;
        a.Id = q->Champ(0).Entier();
        a.IdTiers = q->Champ(1).Entier();
        a.TypeAdresse = q->Champ(2).Texte().trimmed();
        a.Adresse = q->Champ(3).Texte().trimmed();
        a.Schema = q->Champ(4).Texte().trimmed();
        a.Libelle = q->Champ(5).Texte().trimmed();
        a.ParDefaut = q->Champ(6).Booleen();
        a.Etat = Etat(q->Champ(7));
        a.Source = q->Champ(8).Texte().trimmed();
        a.VerifieeLe = q->Champ(9).Date();
        // Enregistrer sends this back in its WHERE clause to notice a change made since this
        // reading.
        a.VersionLigne = q->Champ(10).Entier();
        r << a;
    }
    return r;
}

QString SirenDuClient(int32_t idTiers)
{
    // Only an identifier of type 1 is looked at; for a customer with another type the query finds
    // no row and SirenDe gets the empty default.
    return SirenDe(Connexion().ScalaireChaine(
        QStringLiteral("SELECT COALESCE(IDENTIFIANT, '') FROM TIERS WHERE ID_TIERS = ? AND TYPE_IDENTIFIANT = 1"), {idTiers}, QString()));
}

// Builds the text without checking it; ErreurAdresse does that on saving. With SIREN 732829320 and
// complement ACHATS, type SUFFIXE gives 732829320_ACHATS. A type other than the three ignores the
// SIREN and returns the trimmed complement alone.
QString Composer(const QString& type, const QString& siren, const QString& complement)
{
    if (type == QLatin1String("SIREN"))
        return siren.trimmed();
    if (type == QLatin1String("SIRET"))
        return siren.trimmed() + u'_' + GarderChiffres(complement);
    if (type == QLatin1String("SUFFIXE"))
        return siren.trimmed() + u'_' + complement.trimmed();
    return complement.trimmed();
}

// Classifies by shape alone: 732829320 is SIREN, 732829320_73282932000074 is SIRET,
// 732829320_ACHATS is SUFFIXE. Whether the SIRET belongs to the SIREN is left to ErreurAdresse.
QString TypeDe(const QString& adresse)
{
    const QString a = adresse.trimmed();
    if (a.size() == 9 && ChiffresSeuls(a))
        return QStringLiteral("SIREN");
    // The first underscore must sit at index 9, right after nine digits; this also makes the cut
    // at 10 below valid.
    if (a.indexOf(u'_') != 9 || !ChiffresSeuls(QStringView(a).left(9)))
        return QStringLiteral("AUTRE");
    const QString reste = a.mid(10);
    // Exactly fourteen digits make a SIRET; a number of another length, such as 732829320_12345,
    // falls through to SUFFIXE.
    if (reste.size() == 14 && ChiffresSeuls(reste))
        return QStringLiteral("SIRET");
    if (reste.isEmpty() || reste.contains(u'_'))
        return QStringLiteral("AUTRE");
    return QStringLiteral("SUFFIXE");
}

// Tests run from the general to the particular, and the later ones rely on the earlier: the prefix
// is known to be nine digits before it is compared with anything.
QString ErreurAdresse(const QString& adresse, const QString& sirenClient)
{
    const QString a = adresse.trimmed();
    if (a.isEmpty())
        return Traduire(QStringLiteral("L'adresse est vide."));
    if (a.size() > 125)
        return Traduire(QStringLiteral("L'adresse dépasse 125 caractères."));
    // Plain ASCII letters only, so an accented letter or an inner space is refused. Lisible keeps
    // the message readable when the culprit is a control character.
    for (QChar c : a)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == u'_'))
            return Traduire(QStringLiteral("L'adresse contient un caractère qu'un annuaire n'admet pas : « %1 ».")).arg(Lisible(c));
    if (a.size() < 9 || !ChiffresSeuls(QStringView(a).left(9)))
        return Traduire(QStringLiteral("Une adresse de l'annuaire commence par le SIREN, neuf chiffres."));
    const QString siren = sirenClient.trimmed();
    // A blank customer SIREN skips this comparison instead of refusing the address.
    if (!siren.isEmpty() && siren != a.left(9))
        return Traduire(QStringLiteral("L'adresse ne commence pas par le SIREN du client (%1).")).arg(siren);
    // The first nine digits of a SIRET are its SIREN: 732829320_55208131700013 is refused because
    // 552081317 differs from 732829320.
    if (TypeDe(a) == QLatin1String("SIRET") && a.mid(10, 9) != a.left(9))
        return Traduire(QStringLiteral("Le SIRET de l'adresse n'est pas un établissement de ce SIREN."));
    return {};
}

// Works on the caller's record in place, so the trimmed address and the completed fields are
// visible to the caller even when a later step throws.
int32_t Enregistrer(TxAdresseFe& a)
{
    TxConnexion& c = Connexion();
    a.Adresse = a.Adresse.trimmed();
    const QString erreur = ErreurAdresse(a.Adresse, SirenDuClient(a.IdTiers));
    if (!erreur.isEmpty())
        throw EZov(erreur);
    // Schema, type and source are filled only when blank; a value the caller has set is stored as
    // it stands.
    if (a.Schema.trimmed().isEmpty())
        a.Schema = QStringLiteral("0225");
    if (a.TypeAdresse.trimmed().isEmpty())
        a.TypeAdresse = TypeDe(a.Adresse);
    if (a.Source.trimmed().isEmpty())
        a.Source = QStringLiteral("SAISIE");
    // The record's own id is excluded, otherwise saving an existing address again would find
    // itself as a duplicate. A new record has id 0.
    if (c.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TIERS_ADRESSES_FE WHERE ID_TIERS = ? AND ADRESSE = ? AND ID_ADRESSE_FE <> ?"),
                         {a.IdTiers, a.Adresse, a.Id}, 0)
        > 0)
        throw EZov(Traduire(QStringLiteral("Le client a déjà l'adresse %1.")).arg(a.Adresse));
    // When the customer has no other address, this one becomes the default whatever the caller
    // asked.
    if (c.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TIERS_ADRESSES_FE WHERE ID_TIERS = ? AND ID_ADRESSE_FE <> ?"), {a.IdTiers, a.Id}, 0) == 0)
        a.ParDefaut = true;
    a.Libelle = a.Libelle.trimmed().left(60);
    int32_t id = 0;
    // Both statements share the parameter names, so one set of bindings serves them; ID and V
    // exist only in the update and are bound only then.
    c.DansTransaction([&] {
        auto q = c.Requete(a.Id == 0
                               ? QStringLiteral("INSERT INTO TIERS_ADRESSES_FE (ID_TIERS, TYPE_ADRESSE, ADRESSE, SCHEMA, LIBELLE, "
                                                " PAR_DEFAUT, SOURCE) VALUES (:T, :TY, :A, :S, :L, :D, :SO) RETURNING ID_ADRESSE_FE")
                               : QStringLiteral("UPDATE TIERS_ADRESSES_FE SET TYPE_ADRESSE = :TY, ADRESSE = :A, SCHEMA = :S, "
                                                " LIBELLE = :L, PAR_DEFAUT = :D, SOURCE = :SO WHERE ID_ADRESSE_FE = :ID AND ID_TIERS = :T "
                                                "AND VERSION_LIGNE = :V RETURNING ID_ADRESSE_FE"));
        q->Lier(QStringLiteral("T"), a.IdTiers);
        q->Lier(QStringLiteral("TY"), a.TypeAdresse);
        q->Lier(QStringLiteral("A"), a.Adresse);
        q->Lier(QStringLiteral("S"), a.Schema);
        // An empty label is stored as NULL, not as an empty text.
        q->Lier(QStringLiteral("L"), a.Libelle.isEmpty() ? QVariant() : QVariant(a.Libelle));
        q->Lier(QStringLiteral("D"), a.ParDefaut);
        q->Lier(QStringLiteral("SO"), a.Source);
        if (a.Id != 0) {
            q->Lier(QStringLiteral("ID"), a.Id);
            // If another station has changed the row, its version no longer matches, nothing is
            // updated and that change is not overwritten.
            q->Lier(QStringLiteral("V"), a.VersionLigne);
        }
        // Firebird 3 returns a row of NULLs for an update that matched none.
        const bool ligne = q->Ouvrir();
        id = ligne ? q->Champ(0).Entier() : 0;
        q->Fermer();
        // Zero covers both cases, no row at all and the row of NULLs. Throwing here leaves the
        // record's id as it was.
        if (id == 0)
            throw EZov(Traduire(QStringLiteral("Cette adresse a été modifiée par un autre poste depuis son ouverture : rouvrez la fiche "
                                               "avant d'enregistrer.")));
    });
    a.Id = id;
    return id;
}

void Supprimer(int32_t id)
{
    Connexion().DansTransaction([&] { Connexion().Executer(QStringLiteral("DELETE FROM TIERS_ADRESSES_FE WHERE ID_ADRESSE_FE = ?"), {id}); });
}

void PoserParDefaut(int32_t id)
{
    Connexion().DansTransaction(
        [&] { Connexion().Executer(QStringLiteral("UPDATE TIERS_ADRESSES_FE SET PAR_DEFAUT = TRUE WHERE ID_ADRESSE_FE = ?"), {id}); });
}

QVector<TxAdresseFe> LireAnnuaire(const QString& siren)
{
    const QString s = siren.trimmed();
    // Checked before the platform is opened, so a customer without a usable SIREN costs no network
    // call.
    if (s.size() != 9 || GarderChiffres(siren) != s)
        throw EZov(Traduire(QStringLiteral("Le client n'a pas de SIREN : l'annuaire se lit par le SIREN (fiche du client, en-tête).")));
    QVector<TxEntreeAnnuaire> lignes;
    {
        // The block releases the platform as soon as the lines are read, before they are
        // converted.
        std::unique_ptr<TxPlateformeFe> p = TxPlateformes::OuvrirDossier();
        if (!p)
            throw EZov(Traduire(QStringLiteral(
                "Le dossier n'est relié à aucune plateforme : l'annuaire ne se lit que par une plateforme agréée. Reliez-le à la vôtre "
                "(Administration ▸ Renseignements généraux, page Facturation électronique, « Plateforme… ») : vous pouvez "
                "garder le dépôt des factures à la main. Sinon, saisissez l'adresse que le client vous donne.")));
        lignes = p->Annuaire(s);
    }
    QVector<TxAdresseFe> r;
    for (const TxEntreeAnnuaire& l : lignes) {
        TxAdresseFe a;
        a.Adresse = l.Adresse;
        a.Schema = l.Schema;
        a.TypeAdresse = TypeDe(l.Adresse);
        a.Etat = l.Active ? TxEtatAnnuaire::eaActive : TxEtatAnnuaire::eaInactive;
        a.Source = QStringLiteral("ANNUAIRE");
        a.VerifieeLe = DateHeure::Maintenant();
        // The directory's line passes the rules of a typed one.
        a.Refus = ErreurAdresse(l.Adresse, s);
        // A refused line stays in the result with its reason, so the caller can show it.
        r << a;
    }
    return r;
}

// Only the address needs its characters made readable: it comes from outside, while the reason is
// built by ErreurAdresse.
QString LigneRefusee(const TxAdresseFe& ligne)
{
    return QStringLiteral("• ") + Lisible(ligne.Adresse.trimmed()) + QStringLiteral(" : ") + ligne.Refus;
}

int Integrer(int32_t idTiers, const QVector<TxAdresseFe>& adresses, const QString& defaut, QVector<TxAdresseFe>* refusees)
{
    TxConnexion& c = Connexion();
    int ajoutees = 0;
    // Checked again here for the customer's SIREN, whoever read the lines.
    const QString siren = SirenDuClient(idTiers);
    QVector<TxAdresseFe> admises, refus;
    // Each line is copied, so the caller's list keeps its own values. A refusal already set is
    // kept; only lines without one are checked here.
    for (TxAdresseFe a : adresses) {
        a.Adresse = a.Adresse.trimmed();
        if (a.Refus.isEmpty())
            a.Refus = ErreurAdresse(a.Adresse, siren);
        if (a.Refus.isEmpty())
            admises << a;
        else
            refus << a;
    }
    // Handed over before any write, so the caller has the refused lines even if the transaction
    // fails.
    if (refusees)
        *refusees = refus;
    c.DansTransaction([&] {
        for (const TxAdresseFe& a : std::as_const(admises)) {
            const bool active = a.Etat == TxEtatAnnuaire::eaActive;
            // A known address only has its state and check date refreshed; its label, type, source
            // and default mark are untouched. If the list holds the same address twice, the second
            // finds the row just inserted and is not counted as added.
            const int id = c.ScalaireEntier(QStringLiteral("SELECT ID_ADRESSE_FE FROM TIERS_ADRESSES_FE WHERE ID_TIERS = ? AND ADRESSE = ?"),
                                            {idTiers, a.Adresse}, 0);
            if (id == 0) {
                c.Executer(QStringLiteral("INSERT INTO TIERS_ADRESSES_FE (ID_TIERS, TYPE_ADRESSE, ADRESSE, SCHEMA, ACTIVE, "
                                          " SOURCE, VERIFIEE_LE) VALUES (?, ?, ?, ?, ?, 'ANNUAIRE', CURRENT_TIMESTAMP)"),
                           {idTiers, TypeDe(a.Adresse), a.Adresse, a.Schema.trimmed().isEmpty() ? QStringLiteral("0225") : a.Schema, active});
                ++ajoutees;
            } else {
                c.Executer(QStringLiteral("UPDATE TIERS_ADRESSES_FE SET ACTIVE = ?, VERIFIEE_LE = CURRENT_TIMESTAMP WHERE ID_ADRESSE_FE = ?"),
                           {active, id});
            }
        }
        QString choisie = defaut;
        // The requested default counts only if it is among the admitted lines; a refused or
        // unknown one is dropped.
        if (!std::any_of(admises.cbegin(), admises.cend(), [&](const TxAdresseFe& a) { return a.Adresse == choisie; }))
            choisie.clear();
        // Without a valid request, an existing default is left alone. If there is none, the first
        // active admitted line takes the role, and if no line is active the customer stays without
        // one.
        if (choisie.isEmpty()
            && c.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TIERS_ADRESSES_FE WHERE ID_TIERS = ? AND PAR_DEFAUT"), {idTiers}, 0) == 0)
            for (const TxAdresseFe& a : std::as_const(admises))
                if (a.Etat == TxEtatAnnuaire::eaActive) {
                    choisie = a.Adresse;
                    break;
                }
        if (!choisie.isEmpty())
            c.Executer(QStringLiteral("UPDATE TIERS_ADRESSES_FE SET PAR_DEFAUT = TRUE WHERE ID_TIERS = ? AND ADRESSE = ?"), {idTiers, choisie});
    });
    return ajoutees;
}

int Verifier(int32_t idTiers)
{
    // Read before the transaction opens: a failure of the platform throws here and leaves the
    // stored states as they were.
    const QVector<TxAdresseFe> annuaire = LireAnnuaire(SirenDuClient(idTiers));
    int inactives = 0;
    TxConnexion& c = Connexion();
    c.DansTransaction([&] {
        for (const TxAdresseFe& a : Lire(idTiers)) {
            bool active = false;
            // An address absent from the directory counts like one listed as inactive. With three
            // stored and one listed as active, the result is 2.
            for (const TxAdresseFe& l : annuaire)
                active = active || (l.Etat == TxEtatAnnuaire::eaActive && l.Adresse.compare(a.Adresse, Qt::CaseInsensitive) == 0);
            if (!active)
                ++inactives;
            c.Executer(QStringLiteral("UPDATE TIERS_ADRESSES_FE SET ACTIVE = ?, VERIFIEE_LE = CURRENT_TIMESTAMP WHERE ID_ADRESSE_FE = ?"),
                       {active, a.Id});
        }
    });
    return inactives;
}

} // namespace TxAdressesFe

} // namespace zov
