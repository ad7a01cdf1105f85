#include "data/reference/Compteurs.h"

#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Preferences.h"

#include <QDate>

#include <algorithm>

namespace zov {

namespace {

// The session user, read back from the attachment's context (0 when unset).
const QString SqlUtilisateur = QStringLiteral("CAST(RDB$GET_CONTEXT('USER_SESSION', 'ZOV_UTILISATEUR') AS INTEGER)");

const QString MotifAnneeSuivante = QStringLiteral("Année suivante");
const QString CleRappel = QStringLiteral("COMPTEURS.ANNEE.RAPPEL");
const QString CleAvis = QStringLiteral("COMPTEURS.ANNEE.AVIS");

QString CodeNormalise(const QString& code) { return Rogner(code).toUpper(); }

QString CleDecision(const QString& code) { return QStringLiteral("COMPTEURS.ANNEE.C.") + Rogner(code); }

QVariant Entier64(qint64 v) { return QVariant::fromValue<qlonglong>(v); }

// Only 0-9 and A-Z: the check runs on the text before any locale casing, so
// that no letter (such as ß) can turn into plain capitals on the way.
QString MajusculesAscii(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return r;
}

bool ChiffreAscii(QChar c) { return c >= u'0' && c <= u'9'; }

TxCompteur LireLigneCompteur(const TxRequete& q)
{
    TxCompteur c;
    c.Code = Rogner(q.Champ(QStringLiteral("CODE")).Texte());
    c.Libelle = Rogner(q.Champ(QStringLiteral("LIBELLE")).Texte());
    c.Categorie = Rogner(q.Champ(QStringLiteral("CATEGORIE")).Texte()).toUpper();
    c.Ordre = q.Champ(QStringLiteral("ORDRE")).Entier();
    c.Prefixe = Rogner(q.Champ(QStringLiteral("PREFIXE")).Texte());
    c.Longueur = q.Champ(QStringLiteral("LONGUEUR")).Entier();
    c.SequenceContinue = q.Champ(QStringLiteral("SEQUENCE_CONTINUE")).Booleen();
    c.AvecIndice = q.Champ(QStringLiteral("AVEC_INDICE")).Booleen();
    c.ModifieLe = q.Champ(QStringLiteral("MODIFIE_LE")).Date();
    c.Valeur = q.Champ(QStringLiteral("VALEUR")).Entier64(0);
    c.DernierLe = q.Champ(QStringLiteral("DERNIER_LE")).Date();
    c.NbSeries = q.Champ(QStringLiteral("NB_SERIES")).Entier();
    c.Prochain = TxCompteurs::FormaterNumero(c.Prefixe, c.Longueur, c.Valeur + 1);
    c.Existant = true;
    return c;
}

const QString SqlCompteurs = QStringLiteral(
    "SELECT C.CODE, C.LIBELLE, C.CATEGORIE, C.ORDRE, C.PREFIXE, C.LONGUEUR, "
    "C.SEQUENCE_CONTINUE, C.AVEC_INDICE, C.MODIFIE_LE, C.VALEUR, C.DERNIER_LE, C.NB_SERIES "
    "FROM V_COMPTEURS C");

// Changes of counters: an EZov passes as it is, anything else becomes the
// counter's own message.
void EnTransactionDeCompteur(const std::function<void()>& travail)
{
    try {
        Connexion().DansTransaction(travail);
    } catch (const EZov&) {
        throw;
    } catch (const std::exception& e) {
        throw EZov(TxCompteurs::TraduireErreur(e));
    }
}

QString PrefixeVerrouille(const QString& code)
{
    auto q = Connexion().Requete(QStringLiteral("SELECT PREFIXE FROM COMPTEURS WHERE CODE = ? WITH LOCK"));
    q->Lier(0, code);
    if (!q->Ouvrir())
        throw EZov(Format(Traduire("Le compteur %s n'existe plus."), {code}));
    return Rogner(q->Champ(0).Texte());
}

qint64 ValeurVerrouillee(const QString& code, const QString& prefixe)
{
    auto q = Connexion().Requete(QStringLiteral("SELECT VALEUR FROM COMPTEURS_SERIES WHERE CODE = ? AND PREFIXE = ? WITH LOCK"));
    q->Lier(0, code);
    q->Lier(1, prefixe);
    if (!q->Ouvrir())
        return 0;
    return q->Champ(0).Entier64(0);
}

void ExecuterCalage(const QString& code, const QString& prefixe, qint64 valeur, const QString& motif)
{
    Connexion().Executer(QStringLiteral("EXECUTE PROCEDURE SP_NUM_CALER(?, ?, ?, %1, ?)").arg(SqlUtilisateur),
                         {code, prefixe, Entier64(valeur), motif});
}

qint64 ExecuterChangementSerie(const QString& code, const QString& prefixe, const QString& motif)
{
    auto q = Connexion().Requete(QStringLiteral("SELECT R_VALEUR FROM SP_NUM_SERIE(?, ?, %1, ?)").arg(SqlUtilisateur));
    q->LierPositions({code, prefixe, motif});
    if (!q->Ouvrir())
        return 0;
    return q->Champ(0).Entier64(0);
}

bool SansCasse(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// --- Year roll-over helpers

DateHeure& AujourdhuiImpose()
{
    static DateHeure d;
    return d;
}

DateHeure DateOuAujourdhui(DateHeure d) { return d.Jours() > 0 ? d : TxCompteurs::Aujourdhui(); }

QString EnAaaammjj(DateHeure d) { return d.VersDate().toString(QStringLiteral("yyyyMMdd")); }

// "yyyymmdd": exactly 8 characters, three numbers forming a valid date.
DateHeure DepuisAaaammjj(const QString& t)
{
    if (t.size() != 8)
        return {};
    bool okA = false, okM = false, okJ = false;
    const int a = t.left(4).toInt(&okA);
    const int m = t.mid(4, 2).toInt(&okM);
    const int j = t.mid(6, 2).toInt(&okJ);
    if (!okA || !okM || !okJ)
        return {};
    const QDate d(a, m, j);
    return d.isValid() ? DateHeure::Depuis(d) : DateHeure();
}

// Read straight from the table, without the preference cache: another
// workstation's decision must be seen at once.
QString PreferenceDirecte(const QString& cle)
{
    return Rogner(Connexion().ScalaireChaine(
        QStringLiteral("SELECT SUBSTRING(VALEUR FROM 1 FOR 40) FROM PARAMETRES WHERE CLE = ?"),
        {TxPreferences::NormaliserCle(cle)}, QString()));
}

int32_t UtilisateurSession()
{
    const QString t = Connexion().ScalaireChaine(
        QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', 'ZOV_UTILISATEUR') FROM RDB$DATABASE"), {}, QString());
    bool ok = false;
    const int id = Rogner(t).toInt(&ok);
    return ok ? id : 0;
}

QString NomUtilisateur(int32_t id)
{
    if (id <= 0)
        return {};
    auto q = Connexion().Requete(QStringLiteral("SELECT NOM, CODE FROM UTILISATEURS WHERE ID_UTILISATEUR = ?"));
    q->Lier(0, id);
    if (!q->Ouvrir())
        return {};
    const QString nom = Rogner(q->Champ(0).Texte());
    return nom.isEmpty() ? Rogner(q->Champ(1).Texte()) : nom;
}

QString PrefixeDeLAnneeSuivante(const QString& radical, int32_t annee, int32_t chiffres)
{
    if (chiffres == 2)
        return radical + QStringLiteral("%1").arg((annee + 1) % 100, 2, 10, QLatin1Char('0'));
    return radical + QString::number(annee + 1);
}

bool JourOuvre(const QDate& d)
{
    if (d.dayOfWeek() >= 6)
        return false;
    if (d.month() == 12 && d.day() == 25)
        return false;
    return !(d.month() == 1 && d.day() == 1);
}

QDate VersOuvre(QDate d, int sens)
{
    while (!JourOuvre(d))
        d = d.addDays(sens);
    return d;
}

} // namespace

// ---------------------------------------------------------------------------

bool TxCompteur::EstDevis() const { return Code.compare(QLatin1String("DEVCLI"), Qt::CaseInsensitive) == 0; }

QString TxCompteur::DernierNumero() const { return Valeur > 0 ? TxCompteurs::LibelleNumero(Valeur) : QString(); }

bool TxLigneJournalCompteur::EstChangementDeSerie() const { return !SansCasse(AncienPrefixe, NouveauPrefixe); }

QString TxEnregistrementCompteur::PrefixeVise() const
{
    return Serie.Prevu ? Rogner(Serie.Prefixe).toUpper() : Rogner(PrefixeCharge);
}

// ---------------------------------------------------------------------------

QString TxCompteurs::NumeroSuivant(const QString& code)
{
    // An implicit transaction (left by any read) is not enough: the number
    // must belong to the save, or a failed save would leave a hole and the
    // series row would stay locked until some later commit.
    if (!Connexion().DansUneTransaction())
        throw EZov(Traduire(
            "NumeroSuivant doit etre appele dans la transaction qui enregistre le document, afin que la sequence reste continue."));
    const QString numero =
        Connexion().ScalaireChaine(QStringLiteral("SELECT R_NUMERO FROM SP_NUM_SUIVANT(?)"), {code}, QString());
    if (Rogner(numero).isEmpty())
        throw EZov(Format(QStringLiteral("Numerotation indisponible pour le type de document %s."), {code}));
    return numero;
}

QString TxCompteurs::FormaterNumero(const QString& prefixe, int32_t longueur, qint64 valeur)
{
    QString chiffres = QString::number(valeur);
    if (chiffres.size() < longueur)
        chiffres = chiffres.rightJustified(longueur, u'0');
    const QString p = Rogner(prefixe);
    return p.isEmpty() ? chiffres : p + u'-' + chiffres;
}

QString TxCompteurs::ExpressionProchain(const QString& prefixe, const QString& longueur, const QString& valeur)
{
    // A series never used has no value: it gives its first number.
    const QString suivant = QStringLiteral("CAST(COALESCE(%1, 0) + 1 AS VARCHAR(20))").arg(valeur);
    return QStringLiteral("CAST(CASE WHEN COALESCE(TRIM(%1), '') = '' THEN '' ELSE TRIM(%1) || '-' END || "
                          "CASE WHEN CHAR_LENGTH(%3) < (%2) THEN LPAD(%3, (%2), '0') ELSE %3 END AS VARCHAR(30))")
        .arg(prefixe, longueur, suivant);
}

QString TxCompteurs::LibelleNumero(qint64 valeur) { return Format(Traduire("n° %d"), {Entier64(valeur)}); }

QString TxCompteurs::LibelleSerie(const QString& prefixe)
{
    const QString p = Rogner(prefixe);
    if (p.isEmpty())
        return Traduire("la série sans préfixe");
    return Format(Traduire("la série %s"), {p});
}

QVector<TxCompteur> TxCompteurs::Lister()
{
    QVector<TxCompteur> r;
    auto q = Connexion().Requete(SqlCompteurs + QStringLiteral(
        " ORDER BY CASE C.CATEGORIE WHEN 'VENTE' THEN 1 WHEN 'ACHAT' THEN 2 ELSE 3 END, C.ORDRE, C.CODE"));
    for (q->Ouvrir(); !q->Eof(); q->Suivant())
        r.push_back(LireLigneCompteur(*q));
    return r;
}

TxCompteur TxCompteurs::Lire(const QString& code)
{
    const QString c = CodeNormalise(code);
    auto q = Connexion().Requete(SqlCompteurs + QStringLiteral(" WHERE C.CODE = ?"));
    q->Lier(0, c);
    if (!q->Ouvrir())
        throw EZov(Format(Traduire("Le compteur %s n'existe pas dans ce dossier."), {Rogner(code)}));
    return LireLigneCompteur(*q);
}

bool TxCompteurs::Existe(const QString& code)
{
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM COMPTEURS WHERE CODE = ?"),
                                      {CodeNormalise(code)}, 0)
        > 0;
}

QVector<TxSerieCompteur> TxCompteurs::Series(const QString& code)
{
    const TxCompteur c = Lire(code);
    QVector<TxSerieCompteur> r;
    int courante = -1;
    {
        auto q = Connexion().Requete(QStringLiteral(
            "SELECT PREFIXE, VALEUR, PREMIER_LE, DERNIER_LE FROM COMPTEURS_SERIES WHERE CODE = ? "
            "ORDER BY DERNIER_LE DESC NULLS LAST, PREFIXE"));
        q->Lier(0, c.Code);
        for (q->Ouvrir(); !q->Eof(); q->Suivant()) {
            TxSerieCompteur s;
            s.Prefixe = Rogner(q->Champ(0).Texte());
            s.Valeur = q->Champ(1).Entier64(0);
            s.PremierLe = q->Champ(2).Date();
            s.DernierLe = q->Champ(3).Date();
            s.Courante = SansCasse(s.Prefixe, c.Prefixe);
            s.Enregistree = true;
            if (s.Valeur > 0)
                s.Dernier = LibelleNumero(s.Valeur);
            s.Prochain = FormaterNumero(s.Prefixe, c.Longueur, s.Valeur + 1);
            if (s.Courante && courante < 0)
                courante = int(r.size());
            r.push_back(s);
        }
    }
    if (courante > 0) {
        const TxSerieCompteur s = r.takeAt(courante);
        r.prepend(s);
    }
    auto connu = [&](const QString& p) {
        return std::any_of(r.cbegin(), r.cend(), [&](const TxSerieCompteur& s) { return SansCasse(s.Prefixe, p); });
    };
    {
        auto q = Connexion().Requete(QStringLiteral(
            "SELECT DISTINCT P FROM (SELECT ANCIEN_PREFIXE AS P FROM COMPTEURS_JOURNAL WHERE CODE = :C "
            "UNION SELECT NOUVEAU_PREFIXE FROM COMPTEURS_JOURNAL WHERE CODE = :C) WHERE P IS NOT NULL ORDER BY P"));
        q->Lier(QStringLiteral("C"), c.Code);
        for (q->Ouvrir(); !q->Eof(); q->Suivant()) {
            const QString p = Rogner(q->Champ(0).Texte());
            if (SansCasse(p, c.Prefixe) || connu(p))
                continue;
            TxSerieCompteur s;
            s.Prefixe = p;
            s.DejaUtilisee = true;
            s.Prochain = FormaterNumero(p, c.Longueur, 1);
            r.push_back(s);
        }
    }
    if (courante < 0) {
        TxSerieCompteur s;
        s.Prefixe = c.Prefixe;
        s.Courante = true;
        s.Prochain = FormaterNumero(c.Prefixe, c.Longueur, 1);
        r.prepend(s);
    }
    return r;
}

QVector<TxLigneJournalCompteur> TxCompteurs::Journal(const QString& code)
{
    QVector<TxLigneJournalCompteur> r;
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT J.HORODATAGE, J.ID_UTILISATEUR, U.CODE, U.NOM, J.ANCIEN_PREFIXE, J.NOUVEAU_PREFIXE, "
        "J.ANCIENNE_VALEUR, J.NOUVELLE_VALEUR, J.MOTIF FROM COMPTEURS_JOURNAL J "
        "LEFT JOIN UTILISATEURS U ON U.ID_UTILISATEUR = J.ID_UTILISATEUR "
        "WHERE J.CODE = ? ORDER BY J.HORODATAGE DESC, J.ID_JOURNAL DESC"));
    q->Lier(0, CodeNormalise(code));
    for (q->Ouvrir(); !q->Eof(); q->Suivant()) {
        TxLigneJournalCompteur l;
        l.Horodatage = q->Champ(0).Date();
        l.IdUtilisateur = q->Champ(1).Entier(0);
        l.UtilisateurCode = Rogner(q->Champ(2).Texte());
        l.UtilisateurNom = Rogner(q->Champ(3).Texte());
        l.AncienPrefixe = Rogner(q->Champ(4).Texte());
        l.NouveauPrefixe = Rogner(q->Champ(5).Texte());
        l.AncienneValeur = q->Champ(6).Entier64(0);
        l.NouvelleValeur = q->Champ(7).Entier64(0);
        l.Motif = Rogner(q->Champ(8).Texte());
        r.push_back(l);
    }
    return r;
}

// --- Checks

QString TxCompteurs::ControlerLongueur(bool sequenceContinue, int32_t longueur)
{
    if (longueur < LongueurMin || longueur > LongueurMax)
        return Format(Traduire("La longueur va de %d à %d chiffres."), {LongueurMin, LongueurMax});
    if (sequenceContinue && longueur < LongueurContinueMin)
        return Format(Traduire("Une suite continue exige %d chiffres au moins : ce document ne se supprime ni ne se "
                               "renumérote, il ne doit pas avoir à changer de format en cours d'année."),
                      {LongueurContinueMin});
    return {};
}

QString TxCompteurs::ControlerPrefixe(const QString& prefixe)
{
    QString n;
    return ControlerPrefixe(prefixe, n);
}

QString TxCompteurs::ControlerPrefixe(const QString& prefixe, QString& normalise)
{
    normalise = MajusculesAscii(Rogner(prefixe));
    if (normalise.size() > PrefixeMax)
        return Format(Traduire("Le préfixe tient en %d caractères au plus."), {PrefixeMax});
    for (QChar c : normalise)
        if (!ChiffreAscii(c) && !(c >= u'A' && c <= u'Z'))
            return Traduire("Le préfixe ne prend que des lettres sans accent et des chiffres : ni tiret, ni espace, ni signe.");
    return {};
}

QString TxCompteurs::ControlerMotif(const QString& motif)
{
    const QString m = Rogner(motif);
    if (m.isEmpty())
        return Traduire("Le motif est obligatoire : il reste au journal du compteur, et c'est lui qu'on lira quand il "
                        "faudra expliquer ce saut.");
    if (m.size() > MotifMax)
        return Format(Traduire("Le motif tient en %d caractères au plus."), {MotifMax});
    return {};
}

QString TxCompteurs::ControlerValeur(const QString& prefixe, qint64 derniere, qint64 nouvelle)
{
    if (derniere >= nouvelle) {
        if (derniere <= 0)
            return Traduire("La nouvelle valeur doit être plus haute que zéro.");
        return Format(Traduire("Une série ne redescend jamais : le dernier numéro attribué dans %s est le %s, la "
                               "nouvelle valeur doit être plus haute."),
                      {LibelleSerie(prefixe), LibelleNumero(derniere)});
    }
    if (nouvelle <= 0)
        return Traduire("La nouvelle valeur doit être plus haute que zéro.");
    if (nouvelle > ValeurMax)
        return Traduire("Cette valeur est trop grande pour un compteur.");
    return {};
}

qint64 TxCompteurs::ValeurSerie(const QString& code, const QString& prefixe, bool& existe)
{
    auto q = Connexion().Requete(QStringLiteral("SELECT VALEUR FROM COMPTEURS_SERIES WHERE CODE = ? AND PREFIXE = ?"));
    q->Lier(0, code);
    q->Lier(1, Rogner(prefixe));
    existe = q->Ouvrir();
    return existe ? q->Champ(0).Entier64(0) : 0;
}

qint64 TxCompteurs::ValeurSerie(const QString& code, const QString& prefixe)
{
    bool existe = false;
    return ValeurSerie(code, prefixe, existe);
}

QString TxCompteurs::MessageSerieChangee(const QString& prefixe)
{
    return Format(Traduire("Un autre poste a changé de série depuis l'ouverture de la fiche - c'est maintenant %s : rien "
                           "n'est écrit."),
                  {LibelleSerie(prefixe)});
}

QString TxCompteurs::TraduireErreur(const std::exception& e)
{
    QString contrainte;
    if (EstContrainteCheck(e, &contrainte)) {
        const QString k = contrainte.toUpper();
        if (k == QLatin1String("CK_COMPTEURS_CONTINUE"))
            return ControlerLongueur(true, LongueurContinueMin - 1);
        if (k == QLatin1String("CK_COMPTEURS_LG"))
            return Format(Traduire("La longueur va de %d à %d chiffres."), {LongueurMin, LongueurMax});
        if (k == QLatin1String("CK_COMPTEURS_PREFIXE"))
            return Format(Traduire("Le préfixe tient en %d caractères au plus."), {PrefixeMax});
        if (k == QLatin1String("CK_COMPTEURS_SERIES_VAL") || k == QLatin1String("CK_COMPTEURS_VAL"))
            return Traduire("Un numéro n'est jamais négatif.");
    }
    if (EstExceptionBase(e, QStringLiteral("E_COMPTEUR_RECUL")))
        return Traduire("Une série ne redescend jamais : la valeur demandée est sous le dernier numéro attribué, le "
                        "numéro suivant serait un doublon.");
    if (EstExceptionBase(e, QStringLiteral("E_COMPTEUR_INCONNU")))
        return Traduire("Ce compteur n'existe pas dans ce dossier.");
    if (EstConflitVerrou(e))
        return Traduire("Un autre poste est en train de numéroter avec ce compteur : rien n'a été changé. Réessayez dans "
                        "un instant.");
    return TxConnexion::TraduireErreurOuMessage(e);
}

// --- Changes

void TxCompteurs::Enregistrer(const TxEnregistrementCompteur& edition)
{
    const TxCompteur c = Lire(edition.Code);
    const QString charge = Rogner(edition.PrefixeCharge);
    if (!SansCasse(c.Prefixe, charge))
        throw EZovConflitMaj(MessageSerieChangee(c.Prefixe));

    // A field left as loaded never overwrites a change made elsewhere.
    int32_t longueur = edition.Longueur;
    bool indice = edition.AvecIndice;
    if (edition.LongueurChargee > 0) {
        if (edition.Longueur == edition.LongueurChargee)
            longueur = c.Longueur;
        if (edition.AvecIndice == edition.IndiceCharge)
            indice = c.AvecIndice;
    }
    QString erreur = ControlerLongueur(c.SequenceContinue, longueur);
    if (!erreur.isEmpty())
        throw EZov(erreur);
    if (indice != c.AvecIndice && !c.EstDevis())
        throw EZov(Traduire("Les versions numérotées (.02, .03...) n'appartiennent qu'au devis."));

    QString nouveauPrefixe, motifSerie;
    if (edition.Serie.Prevu) {
        erreur = ControlerPrefixe(edition.Serie.Prefixe, nouveauPrefixe);
        if (!erreur.isEmpty())
            throw EZov(erreur);
        if (SansCasse(nouveauPrefixe, c.Prefixe))
            throw EZov(Format(Traduire("C'est déjà %s : rien à changer."), {LibelleSerie(nouveauPrefixe)}));
        erreur = ControlerMotif(edition.Serie.Motif);
        if (!erreur.isEmpty())
            throw EZov(erreur);
        motifSerie = Rogner(edition.Serie.Motif);
    }
    const QString cible = edition.Serie.Prevu ? nouveauPrefixe : c.Prefixe;
    QString motifCalage;
    if (edition.Calage.Prevu) {
        erreur = ControlerMotif(edition.Calage.Motif);
        if (!erreur.isEmpty())
            throw EZov(erreur);
        motifCalage = Rogner(edition.Calage.Motif);
        erreur = ControlerValeur(cible, ValeurSerie(c.Code, cible), edition.Calage.Valeur);
        if (!erreur.isEmpty())
            throw EZov(erreur);
    }
    const bool definition = longueur != c.Longueur || indice != c.AvecIndice;
    if (!definition && edition.SansGeste())
        return;

    EnTransactionDeCompteur([&] {
        const QString verrouille = PrefixeVerrouille(c.Code);
        if (!SansCasse(verrouille, charge))
            throw EZovConflitMaj(MessageSerieChangee(verrouille));
        if (definition) {
            const int n = Connexion().Executer(
                QStringLiteral("UPDATE COMPTEURS SET LONGUEUR = ?, AVEC_INDICE = ?, MODIFIE_LE = CURRENT_TIMESTAMP, "
                               "MODIFIE_PAR = %1 WHERE CODE = ?")
                    .arg(SqlUtilisateur),
                {longueur, indice, c.Code});
            if (n != 1)
                throw EZov(Format(Traduire("Le compteur %s n'existe plus."), {c.Code}));
        }
        if (edition.Serie.Prevu)
            ExecuterChangementSerie(c.Code, nouveauPrefixe, motifSerie);
        if (edition.Calage.Prevu) {
            const QString e = ControlerValeur(cible, ValeurVerrouillee(c.Code, cible), edition.Calage.Valeur);
            if (!e.isEmpty())
                throw EZov(e);
            ExecuterCalage(c.Code, cible, edition.Calage.Valeur, motifCalage);
        }
    });
}

qint64 TxCompteurs::ChangerSerie(const QString& code, const QString& prefixe, const QString& motif)
{
    const TxCompteur c = Lire(code);
    QString normalise;
    QString erreur = ControlerPrefixe(prefixe, normalise);
    if (!erreur.isEmpty())
        throw EZov(erreur);
    if (SansCasse(normalise, c.Prefixe))
        throw EZov(Format(Traduire("C'est déjà %s : rien à changer."), {LibelleSerie(normalise)}));
    erreur = ControlerMotif(motif);
    if (!erreur.isEmpty())
        throw EZov(erreur);
    qint64 valeur = 0;
    EnTransactionDeCompteur([&] { valeur = ExecuterChangementSerie(c.Code, normalise, Rogner(motif)); });
    return valeur;
}

void TxCompteurs::Caler(const QString& code, const QString& prefixeAttendu, qint64 valeur, const QString& motif)
{
    const TxCompteur c = Lire(code);
    if (!SansCasse(c.Prefixe, Rogner(prefixeAttendu)))
        throw EZov(Format(Traduire("La série a changé depuis l'ouverture de la boîte - c'est maintenant %s : rien n'est calé."),
                          {LibelleSerie(c.Prefixe)}));
    QString erreur = ControlerMotif(motif);
    if (erreur.isEmpty())
        erreur = ControlerValeur(c.Prefixe, c.Valeur, valeur);
    if (!erreur.isEmpty())
        throw EZov(erreur);
    EnTransactionDeCompteur([&] {
        if (!SansCasse(PrefixeVerrouille(c.Code), c.Prefixe))
            throw EZov(Traduire("La série a changé pendant le calage : rien n'est calé. Rouvrez la fiche pour voir où elle en est."));
        const QString e = ControlerValeur(c.Prefixe, ValeurVerrouillee(c.Code, c.Prefixe), valeur);
        if (!e.isEmpty())
            throw EZov(e);
        ExecuterCalage(c.Code, c.Prefixe, valeur, Rogner(motif));
    });
}

// ---------------------------------------------------------------------------
// Year roll-over

DateHeure TxCompteurs::Aujourdhui()
{
    const DateHeure d = AujourdhuiImpose();
    return d.Jours() > 0 ? d.SansHeure() : DateHeure::Aujourdhui();
}

void TxCompteurs::DefinirAujourdhui(DateHeure date) { AujourdhuiImpose() = date; }

bool TxCompteurs::AnneeDuPrefixe(const QString& prefixe, QString& radical, int32_t& annee, int32_t& chiffres)
{
    const QString p = Rogner(prefixe);
    qsizetype n = 0;
    while (n < p.size() && ChiffreAscii(p[p.size() - 1 - n]))
        ++n;
    radical.clear();
    annee = 0;
    chiffres = 0;
    if (n != 2 && n != 4)
        return false;
    radical = p.left(p.size() - n);
    annee = p.right(n).toInt();
    chiffres = int32_t(n);
    return true;
}

bool TxCompteurs::PrefixeAnneeSuivante(const QString& prefixe, DateHeure date, QString& propose, bool& aVerifier,
                                       bool& echue)
{
    propose.clear();
    aVerifier = false;
    echue = false;
    QString radical;
    int32_t annee = 0, chiffres = 0;
    if (!AnneeDuPrefixe(prefixe, radical, annee, chiffres))
        return false;
    const QDate d = DateOuAujourdhui(date).VersDate();
    const int y = d.year();
    const bool decembre = d.month() == 12;
    bool proposee = false;
    if (chiffres == 2) {
        if ((y - 1) % 100 == annee)
            echue = proposee = true;
        else
            proposee = decembre && y % 100 == annee;
    } else {
        if (y == annee + 1)
            echue = proposee = true;
        else
            proposee = decembre && y == annee;
    }
    if (!proposee)
        return false;
    propose = PrefixeDeLAnneeSuivante(radical, annee, chiffres);
    aVerifier = !radical.isEmpty();
    return true;
}

QVector<TxAnneeSuivante> TxCompteurs::AnneeSuivante(DateHeure date)
{
    QVector<TxAnneeSuivante> r;
    for (const TxCompteur& c : Lister()) {
        TxAnneeSuivante a;
        if (!PrefixeAnneeSuivante(c.Prefixe, date, a.PrefixePropose, a.AVerifier, a.Echue))
            continue;
        a.Code = c.Code;
        a.Libelle = c.Libelle;
        a.Categorie = c.Categorie;
        a.Longueur = c.Longueur;
        a.PrefixeActuel = c.Prefixe;
        a.ValeurActuelle = c.Valeur;
        a.ValeurProposee = ValeurSerie(c.Code, a.PrefixePropose, a.SerieExistante);
        a.ProchainPropose = FormaterNumero(a.PrefixePropose, c.Longueur, a.ValeurProposee + 1);
        const TxDecisionAnnee d = LireAnneePrevue(c.Code, c.Prefixe);
        a.Prevu = d.Prevu;
        a.PrevuPar = d.PrevuPar;
        a.PrevuLe = d.PrevuLe;
        a.Ecarte = d.Ecarte;
        r.push_back(a);
    }
    return r;
}

QVector<TxAnneeSuivante> TxCompteurs::AnneeSuivanteAProposer(DateHeure date)
{
    QVector<TxAnneeSuivante> r;
    for (const TxAnneeSuivante& a : AnneeSuivante(date))
        if (!a.Prevu && !a.Ecarte)
            r.push_back(a);
    return r;
}

QVector<TxAnneeSuivante> TxCompteurs::AnneeSuivanteAConfirmer(DateHeure date)
{
    QVector<TxAnneeSuivante> r;
    for (const TxAnneeSuivante& a : AnneeSuivante(date))
        if (a.Prevu && a.Echue)
            r.push_back(a);
    return r;
}

QVector<TxResultatAnneeSuivante> TxCompteurs::AppliquerAnneeSuivante(const QVector<TxAnneeSuivante>& lignes)
{
    QVector<TxResultatAnneeSuivante> r;
    for (const TxAnneeSuivante& a : lignes) {
        TxResultatAnneeSuivante res;
        res.Code = a.Code;
        res.Libelle = a.Libelle;
        res.PrefixeAvant = a.PrefixeActuel;
        res.PrefixeApres = a.PrefixePropose;
        try {
            const TxCompteur c = Lire(a.Code);
            if (!SansCasse(c.Prefixe, a.PrefixeActuel)) {
                res.Message = Format(Traduire("Sa série a changé depuis la proposition - c'est maintenant %s : rien n'est fait."),
                                     {LibelleSerie(c.Prefixe)});
            } else {
                ChangerSerie(a.Code, a.PrefixePropose, MotifAnneeSuivante);
                res.ProchainApres = Lire(a.Code).Prochain;
                res.Reussi = true;
            }
        } catch (const std::exception& e) {
            res.Reussi = false;
            res.Message = MessageDe(e);
        }
        r.push_back(res);
    }
    return r;
}

TxSituationAnnee TxCompteurs::SituationAnnee(const QString& code, DateHeure datePiece)
{
    TxSituationAnnee s;
    if (datePiece.Jours() <= 0 || !Existe(code))
        return s;
    const TxCompteur c = Lire(code);
    QString radical;
    int32_t annee = 0, chiffres = 0;
    if (!AnneeDuPrefixe(c.Prefixe, radical, annee, chiffres))
        return s;
    const TxDecisionAnnee d = LireAnneePrevue(c.Code, c.Prefixe);
    if (d.Ecarte)
        return s;
    // Letters before the digits: followed only once the user planned it.
    if (!radical.isEmpty() && !d.Prevu)
        return s;
    s.AnneePiece = datePiece.Annee();
    if (chiffres == 4) {
        s.AnneeCompteur = annee;
    } else {
        s.AnneeCompteur = s.AnneePiece / 100 * 100 + annee;
        if (s.AnneeCompteur - s.AnneePiece > 50)
            s.AnneeCompteur -= 100;
        else if (s.AnneePiece - s.AnneeCompteur > 50)
            s.AnneeCompteur += 100;
    }
    s.Code = c.Code;
    s.Libelle = c.Libelle;
    s.PrefixeActuel = c.Prefixe;
    s.ProchainActuel = c.Prochain;
    s.Prevu = d.Prevu;
    s.PrevuPar = d.PrevuPar;
    s.PrevuLe = d.PrevuLe;
    if (s.AnneePiece == s.AnneeCompteur + 1) {
        s.Ecart = eaCompteurEnRetard;
        s.PrefixePropose = PrefixeDeLAnneeSuivante(radical, annee, chiffres);
        s.ProchainPropose = FormaterNumero(s.PrefixePropose, c.Longueur, ValeurSerie(c.Code, s.PrefixePropose) + 1);
    } else if (s.AnneeCompteur == s.AnneePiece + 1) {
        s.Ecart = eaCompteurEnAvance;
    }
    return s;
}

QString TxCompteurs::PasserAnnee(const TxSituationAnnee& situation, bool confirmation)
{
    const TxCompteur c = Lire(situation.Code);
    if (!SansCasse(c.Prefixe, situation.PrefixeActuel))
        throw EZov(MessageSerieChangee(c.Prefixe));
    // Journal texts are kept as written, untranslated.
    QString motif = MotifAnneeSuivante;
    if (confirmation) {
        const QString le = situation.PrevuLe.VersDate().toString(QStringLiteral("dd/MM/yyyy"));
        motif = situation.PrevuPar.isEmpty()
            ? Format(QStringLiteral("%s, prévue le %s"), {MotifAnneeSuivante, le})
            : Format(QStringLiteral("%s, prévue par %s le %s"), {MotifAnneeSuivante, situation.PrevuPar, le});
        motif = motif.left(MotifMax);
    }
    ChangerSerie(c.Code, situation.PrefixePropose, motif);
    if (confirmation)
        TxPreferences::Ecrire(CleAvis, Format(QStringLiteral("%d;%s"), {UtilisateurSession(), EnAaaammjj(Aujourdhui())}));
    return Lire(c.Code).Prochain;
}

TxDecisionAnnee TxCompteurs::LireAnneePrevue(const QString& code, const QString& prefixeActuel)
{
    TxDecisionAnnee d;
    const QStringList champs = PreferenceDirecte(CleDecision(code)).split(u';');
    const QString premier = Rogner(champs.value(0));
    if (SansCasse(premier, QStringLiteral("OUI"))) {
        d.Prevu = true;
        if (champs.size() > 1)
            d.PrevuPar = NomUtilisateur(Rogner(champs[1]).toInt());
        if (champs.size() > 2)
            d.PrevuLe = DepuisAaaammjj(Rogner(champs[2]));
    } else if (SansCasse(premier, QStringLiteral("NON"))) {
        d.Ecarte = champs.size() > 1 && SansCasse(Rogner(champs[1]), Rogner(prefixeActuel));
    }
    return d;
}

void TxCompteurs::MarquerAnneePrevue(const QString& code)
{
    const QString cle = CleDecision(code);
    if (PreferenceDirecte(cle).startsWith(QLatin1String("OUI"), Qt::CaseInsensitive))
        return;
    TxPreferences::Ecrire(cle, Format(QStringLiteral("OUI;%d;%s"), {UtilisateurSession(), EnAaaammjj(Aujourdhui())}));
}

void TxCompteurs::EcarterAnnee(const QString& code, const QString& prefixeActuel)
{
    TxPreferences::Ecrire(CleDecision(code), QStringLiteral("NON;") + Rogner(prefixeActuel));
}

QVector<TxChoixRappel> TxCompteurs::ChoixRappel(DateHeure date)
{
    const QDate b = DateOuAujourdhui(date).VersDate();
    QDate cinq = b;
    for (int n = 0; n < 5;) {
        cinq = cinq.addDays(1);
        if (JourOuvre(cinq))
            ++n;
    }
    const int saison = b.month() < 7 ? b.year() - 1 : b.year();
    const struct {
        const char* Code;
        QString Libelle;
        QDate Date;
    } choix[] = {
        {"5J", Traduire("Dans 5 jours ouvrés"), cinq},
        {"MIDEC", Traduire("Mi-décembre"), VersOuvre(QDate(saison, 12, 15), 1)},
        {"FINDEC", Traduire("Fin décembre"), VersOuvre(QDate(saison, 12, 30), -1)},
        {"JANV", Traduire("À la reprise de janvier"), VersOuvre(QDate(saison + 1, 1, 2), 1)},
        {"MIJANV", Traduire("Mi-janvier"), VersOuvre(QDate(saison + 1, 1, 15), 1)},
    };
    QVector<TxChoixRappel> r;
    for (const auto& c : choix) {
        if (c.Date <= b)
            continue;
        if (std::any_of(r.cbegin(), r.cend(), [&](const TxChoixRappel& x) { return x.Date.VersDate() == c.Date; }))
            continue;
        r.push_back({QString::fromLatin1(c.Code), c.Libelle, DateHeure::Depuis(c.Date)});
    }
    return r;
}

DateHeure TxCompteurs::DateRappel() { return DepuisAaaammjj(PreferenceDirecte(CleRappel)); }

void TxCompteurs::FixerRappel(DateHeure date)
{
    if (date.Jours() <= 0)
        TxPreferences::Supprimer(CleRappel);
    else
        TxPreferences::Ecrire(CleRappel, EnAaaammjj(date));
}

bool TxCompteurs::LireAvisAnnee(TxAvisAnnee& avis)
{
    avis = TxAvisAnnee();
    const QString valeur = PreferenceDirecte(CleAvis);
    if (valeur.isEmpty())
        return false;
    const QStringList champs = valeur.split(u';');
    const DateHeure date = DepuisAaaammjj(Rogner(champs.value(1)));
    if (date.Jours() <= 0)
        return false;
    avis.Utilisateur = NomUtilisateur(Rogner(champs.value(0)).toInt());
    avis.Date = date;
    QStringList lignes;
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT C.LIBELLE, J.ANCIEN_PREFIXE, J.NOUVEAU_PREFIXE FROM COMPTEURS_JOURNAL J "
        "JOIN COMPTEURS C ON C.CODE = J.CODE WHERE CAST(J.HORODATAGE AS DATE) = :D "
        "AND J.MOTIF STARTING WITH :M AND J.MOTIF <> :M ORDER BY J.ID_JOURNAL"));
    q->Lier(QStringLiteral("D"), date.VersDate());
    q->Lier(QStringLiteral("M"), MotifAnneeSuivante);
    for (q->Ouvrir(); !q->Eof(); q->Suivant())
        lignes << Format(QStringLiteral("  %s : %s → %s"), {Rogner(q->Champ(0).Texte()), Rogner(q->Champ(1).Texte()),
                                                           Rogner(q->Champ(2).Texte())});
    avis.Lignes = lignes.join(QStringLiteral("\r\n"));
    return true;
}

void TxCompteurs::EffacerAvisAnnee() { TxPreferences::Supprimer(CleAvis); }

} // namespace zov
