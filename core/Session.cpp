/*
 * Holds the process's one session, built on first use, and answers whether its user may act.
 * Ouvrir stores the account and resets the fine options, so DefinirOptions has to come after it;
 * DefinirDroits stores its keys in the normalised form that A and AExplicite look up. A settles
 * the closed session, the archive, the administrator and the special keys before it climbs the
 * dotted key, and Exiger turns its refusal into an exception.
 */
#include "core/Session.h"
#include "core/Format.h"

#include <QLocale>
#include <QSysInfo>

#include <iterator>
#include <memory>

namespace zov {

namespace {

std::unique_ptr<TxSession>& Instance_()
{
    static std::unique_ptr<TxSession> s;
    return s;
}

// Labels of the rights in the refusal message, in the order of TxDroit.
const char* const LibellesDroits[] = {"consulter", "créer", "modifier", "supprimer",
                                      "valider",   "gérer tout", "exporter", "imprimer"};

// Rights that A refuses while the archive hook returns true; dVoir is not among them, so an
// archive can still be consulted.
bool BloqueParArchive(TxDroit d)
{
    return d == dCreer || d == dModifier || d == dSupprimer || d == dValider || d == dTous;
}

TxOptionsFines OptionsOuvertes()
{
    TxOptionsFines o;
    o.VoitPrixAchat = true;
    o.RemiseMax = -1;
    return o;
}

} // namespace

// The static is built on the first call, so the hook can be assigned during start-up whatever the
// order of initialisation. It is empty until then, which is why A tests it before calling.
std::function<bool()>& SurArchiveOuverte()
{
    static std::function<bool()> f;
    return f;
}

std::function<bool(const std::exception&)>& SurErreurPrevue()
{
    static std::function<bool(const std::exception&)> f;
    return f;
}

// Keys are ASCII: upper-cased without the locale's case tables (and without
// a copy when they already are, as most are); any other character goes
// through the locale.
QString CleDroitNormalisee(const QString& cle)
{
    bool majuscules = true;
    for (const QChar c : cle) {
        const char16_t u = c.unicode();
        if (u >= 0x80)
            return QLocale().toUpper(cle);
        if (u >= u'a' && u <= u'z')
            majuscules = false;
    }
    if (majuscules)
        return cle;
    QString r = cle;
    for (QChar& c : r)
        if (c >= u'a' && c <= u'z')
            c = QChar(char16_t(c.unicode() - (u'a' - u'A')));
    return r;
}

QString NomPosteDepuis(bool distante, const QString& ordinateur, const QString& client, const QString& utilisateur)
{
    QString nom = ordinateur.trimmed();
    if (distante) {
        const QString u = utilisateur.trimmed();
        const QString c = client.trimmed();
        if (!u.isEmpty())
            nom = QLocale().toUpper(u);
        else if (!c.isEmpty())
            nom = c;
    }
    if (nom.isEmpty())
        nom = QStringLiteral("INCONNU");
    return nom.left(60);
}

bool TxSession::EstSessionDistante()
{
    // A shell reached over SSH, or a desktop served by xrdp.
    return qEnvironmentVariableIsSet("SSH_CONNECTION") || !qEnvironmentVariable("XRDP_SESSION").isEmpty();
}

QString NomPosteCourant()
{
    const bool distante = TxSession::EstSessionDistante();
    QString client;
    if (distante) {
        // SSH names the client by its address, first word of SSH_CONNECTION.
        const QStringList parts = qEnvironmentVariable("SSH_CONNECTION").split(u' ', Qt::SkipEmptyParts);
        if (!parts.isEmpty())
            client = parts.first();
    }
    return NomPosteDepuis(distante, QSysInfo::machineHostName(), client, qEnvironmentVariable("USER"));
}

TxSession::TxSession() : FPoste(NomPosteCourant()), FOptions(OptionsOuvertes()) {}

TxSession& TxSession::Instance()
{
    auto& s = Instance_();
    // The constructor is private, out of reach of std::make_unique, hence reset with new.
    if (!s)
        s.reset(new TxSession());
    return *s;
}

// References obtained from Instance dangle after this; the next call builds a new, closed session.
void TxSession::Liberer() { Instance_().reset(); }

TxSession& Session() { return TxSession::Instance(); }

void TxSession::Ouvrir(const TxUtilisateur& utilisateur)
{
    FUtilisateur = utilisateur;
    FOuverteLe = DateHeure::Maintenant();
    FOptions = OptionsOuvertes();
    FCompteModifie.clear();
}

void TxSession::Fermer()
{
    FUtilisateur.Vider();
    FSociete.Vider();
    FDroits.clear();
    FOuverteLe = DateHeure();
    FOptions = OptionsOuvertes();
    FCompteModifie.clear();
}

void TxSession::NoterCompteModifie(const QString& texte)
{
    if (!EstOuverte() || texte.isEmpty())
        return;
    // Read before the assignment below: a later text replaces the sentence without calling the
    // hook again, until Ouvrir or Fermer clears it.
    const bool premiere = FCompteModifie.isEmpty();
    FCompteModifie = texte;
    if (premiere && SurCompteModifie)
        SurCompteModifie();
}

QString LibelleDroit(TxDroit droit)
{
    const int i = int(droit);
    return i >= 0 && i < int(std::size(LibellesDroits)) ? QString::fromUtf8(LibellesDroits[i]) : QString();
}

void TxSession::DefinirSociete(const TxSociete& societe) { FSociete = societe; }

void TxSession::DefinirDroits(const TxDictionnaireDroits& droits)
{
    FDroits.clear();
    for (auto it = droits.constBegin(); it != droits.constEnd(); ++it)
        FDroits.insert(CleDroitNormalisee(it.key()), it.value());
}

void TxSession::DefinirOptions(const TxOptionsFines& options) { FOptions = options; }

bool TxSession::VoitPrixAchat() const
{
    return !EstOuverte() || FUtilisateur.EstAdmin || FOptions.VoitPrixAchat;
}

double TxSession::RemiseMax() const
{
    if (EstOuverte() && !FUtilisateur.EstAdmin)
        return FOptions.RemiseMax;
    return -1;
}

bool TxSession::RemiseAdmise(double remise) const
{
    const double m = RemiseMax();
    // A negative maximum means no limit. The small margin absorbs floating-point rounding: with a
    // maximum of 15, 15.000001 passes and 15.01 is refused.
    return m < 0 || remise <= m + 0.00001;
}

bool TxSession::A(const QString& cle, TxDroit droit) const
{
    if (!EstOuverte())
        return false;
    // Tested before the administrator's shortcut, so that administrators cannot write to an
    // archive either.
    if (BloqueParArchive(droit)) {
        const auto& archive = SurArchiveOuverte();
        if (archive && archive())
            return false;
    }
    if (FUtilisateur.EstAdmin)
        return true;
    QString k = CleDroitNormalisee(cle);
    if (k == QLatin1String("ACCUEIL"))
        return true;
    // Every account opens these two screens for its own settings; their
    // dossier pages are guarded by ADMIN.PREFERENCES and ADMIN.MESSAGERIE.
    if ((k == QLatin1String("PARAM.PREFERENCES") || k == QLatin1String("PARAM.MESSAGERIE")) && (droit == dVoir || droit == dModifier))
        return true;
    // Hidden purchase prices close the whole ACHATS branch, even where FDroits grants it. The dot
    // in the prefix keeps out a key that merely starts with the same letters.
    if ((k == QLatin1String("ACHATS") || k.startsWith(QLatin1String("ACHATS."))) && !VoitPrixAchat())
        return false;
    // The nearest entry decides: ACHATS.COMMANDES.FICHE is tried first, then ACHATS.COMMANDES,
    // then ACHATS. An entry that lacks the right ends the search with a refusal, so a child key
    // can withdraw what its parent grants; with no dot left, the answer is no.
    for (;;) {
        auto it = FDroits.constFind(k);
        if (it != FDroits.constEnd())
            return it.value().Contient(droit);
        const qsizetype p = k.lastIndexOf(u'.');
        if (p < 0)
            return false;
        k.truncate(p);
    }
}

bool TxSession::AExplicite(const QString& cle, TxDroit droit) const
{
    if (!EstOuverte())
        return false;
    if (FUtilisateur.EstAdmin)
        return true;
    auto it = FDroits.constFind(CleDroitNormalisee(cle));
    return it != FDroits.constEnd() && it.value().Contient(droit);
}

void TxSession::Exiger(const QString& cle, TxDroit droit) const
{
    if (A(cle, droit))
        return;
    // The message shows the key as the caller wrote it, not its normalised form.
    throw EZovDroitRefuse(Format(QStringLiteral("Vous n'avez pas le droit de %s dans cette fonction (%s)."),
                                 {LibelleDroit(droit), cle}));
}

} // namespace zov
