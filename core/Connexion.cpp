#include "core/Connexion.h"
#include "core/FichierIni.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Protection.h"
#include "core/Session.h"
#include "core/TacheFond.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zov {

namespace {

std::unique_ptr<TxConnexion>& Singleton()
{
    static std::unique_ptr<TxConnexion> s;
    return s;
}

std::function<void()>& CrochetFermeture()
{
    static std::function<void()> c;
    return c;
}

// The answer of EstArchiveOuverte and the database path it was computed for.
struct ReponseArchive {
    QString Chemin;
    bool Archive = false;
};

ReponseArchive& ArchiveMemorisee()
{
    static ReponseArchive r;
    return r;
}

// Overwrites a clear password that no other copy shares, then drops it.
void EffacerMotDePasse(QString& motDePasse)
{
    if (motDePasse.isDetached() && !motDePasse.isEmpty())
        explicit_bzero(motDePasse.data(), size_t(motDePasse.size()) * sizeof(QChar));
    motDePasse.clear();
}

QString CheminProgramme()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

} // namespace

QString NormaliserServeur(const QString& serveur)
{
    const QString s = Rogner(serveur);
    if (s.isEmpty() || s.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("127.0.0.1");
    return s;
}

fb::ParametresAttachement VersParametresAttachement(const TxParamsConnexion& p)
{
    fb::ParametresAttachement a;
    const QString serveur = NormaliserServeur(p.Serveur);
    const bool local = serveur == QLatin1String("127.0.0.1");
    a.Bibliotheque = Rogner(p.ClientLib);
    a.NomProcessus = CheminProgramme();
    a.IdProcessus = getpid();
    if (Rogner(p.Utilisateur).isEmpty()) {
        // No account: this machine's database file is opened in-process.
        if (!local)
            throw EZov(Format(Traduire("Le serveur %s demande un compte Firebird : renseignez l'utilisateur et son mot de passe dans la configuration."),
                              {serveur}));
        a.Embarque = true;
        a.Base = p.Chemin;
        return a;
    }
    a.Utilisateur = p.Utilisateur;
    a.MotDePasse = p.MotDePasse;
    a.Base = p.Port > 0 ? QStringLiteral("%1/%2:%3").arg(serveur, QString::number(p.Port), p.Chemin)
                        : QStringLiteral("%1:%2").arg(serveur, p.Chemin);
    return a;
}

// ---------------------------------------------------------------------------

TxConnexion::TxConnexion() = default;

TxConnexion::~TxConnexion()
{
    try {
        FTra.reset();
        if (FAtt)
            FAtt->Detacher();
    } catch (...) {
    }
}

TxConnexion& TxConnexion::Instance()
{
    auto& s = Singleton();
    if (!s)
        s = std::make_unique<TxConnexion>();
    return *s;
}

void TxConnexion::Liberer()
{
    Singleton().reset();
    ArchiveMemorisee() = {};
}

namespace {

// The session asks whether the open database is an archive through its hook,
// so that it does not depend on this unit.
const bool CrochetArchiveInstalle = [] {
    SurArchiveOuverte() = [] { return TxConnexion::EstArchiveOuverte(); };
    return true;
}();

} // namespace

void TxConnexion::DefinirCrochetFermeture(std::function<void()> crochet) { CrochetFermeture() = std::move(crochet); }

TxConnexion& Connexion()
{
    ZOV_EXIGER_HORS_TACHE("Connexion()");
    return TxConnexion::Instance();
}

void ArreterClientBase() { fb::Arreter(); }

void TxConnexion::Ouvrir(const TxParamsConnexion& params)
{
    if (!params.EstRenseigne())
        throw EZov(Traduire("La configuration de la base de données est incomplète."));
    ++FGeneration;
    FParams = params;
    if (FAtt) {
        // Disconnecting rolls back whatever was pending.
        FTra.reset();
        try {
            FAtt->Detacher();
        } catch (...) {
        }
        FAtt.reset();
    }
    FNiveauTx = 0;
    FIdConnexion = 0;
    fb::ParametresAttachement a = VersParametresAttachement(params);
    FAtt = fb::Attachement::Attacher(a);
    FTra = std::make_unique<fb::Transaction>(*FAtt);
    // Once attached the clear password is kept only where it is read again:
    // the process-wide connection's parameters, from which background tasks
    // attach.
    EffacerMotDePasse(a.MotDePasse);
    if (Singleton().get() != this)
        EffacerMotDePasse(FParams.MotDePasse);
}

void TxConnexion::Fermer()
{
    if (Singleton().get() == this && CrochetFermeture())
        CrochetFermeture()();
    FIdConnexion = 0;
    ++FGeneration;
    if (FTra && FTra->EstActive()) {
        try {
            FTra->Annuler();
        } catch (...) {
        }
    }
    FTra.reset();
    if (FAtt) {
        try {
            FAtt->Detacher();
        } catch (...) {
        }
        FAtt.reset();
    }
    FNiveauTx = 0;
}

bool TxConnexion::EstOuverte() const { return FAtt && FAtt->EstAttache(); }

fb::Attachement& TxConnexion::Attachement()
{
    if (!EstOuverte())
        throw fb::EPilote(QStringLiteral("La base de données n'est pas ouverte."));
    return *FAtt;
}

fb::Transaction& TxConnexion::Transaction()
{
    Attachement();
    return *FTra;
}

qint64 TxConnexion::IdConnexion()
{
    if (FIdConnexion == 0 && EstOuverte()) {
        TxRequete q(*this, QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
        if (q.Ouvrir())
            FIdConnexion = q.Champ(0).Entier64();
    }
    return FIdConnexion;
}

bool TxConnexion::EnTransaction() const { return FTra && FTra->EstActive(); }

std::unique_ptr<TxRequete> TxConnexion::Requete(const QString& sql) { return std::make_unique<TxRequete>(*this, sql); }

namespace {

// First column of the first row, or the default for no row or NULL.
template <class T, class Lire>
T Scalaire(TxConnexion& c, const QString& sql, const QVariantList& params, T defaut, Lire lire)
{
    TxRequete q(c, sql);
    q.LierPositions(params);
    if (!q.Ouvrir() || q.Champ(0).EstNull())
        return defaut;
    return lire(q.Champ(0));
}

} // namespace

int TxConnexion::ScalaireEntier(const QString& sql, const QVariantList& params, int defaut)
{
    return Scalaire(*this, sql, params, defaut, [](const fb::Champ& c) { return c.Entier(); });
}

QString TxConnexion::ScalaireChaine(const QString& sql, const QVariantList& params, const QString& defaut)
{
    return Scalaire(*this, sql, params, defaut, [](const fb::Champ& c) { return c.Texte(); });
}

Monnaie TxConnexion::ScalaireDevise(const QString& sql, const QVariantList& params, Monnaie defaut)
{
    return Scalaire(*this, sql, params, defaut, [](const fb::Champ& c) { return c.Devise(); });
}

int TxConnexion::Executer(const QString& sql, const QVariantList& params)
{
    TxRequete q(*this, sql);
    q.LierPositions(params);
    return int(q.Executer());
}

void TxConnexion::DansTransaction(const std::function<void()>& action)
{
    if (!action)
        return;
    const bool externe = FNiveauTx == 0;
    if (externe && !EnTransaction())
        Transaction().Demarrer();
    ++FNiveauTx;
    try {
        action();
    } catch (...) {
        --FNiveauTx;
        if (externe && EnTransaction()) {
            try {
                FTra->Annuler();
            } catch (...) {
            }
        }
        throw;
    }
    --FNiveauTx;
    if (!externe)
        return;
    if (EnTransaction())
        FTra->Valider(); // a failed commit leaves no transaction behind
}

std::unique_ptr<fb::Transaction> TxConnexion::TransactionLecture()
{
    auto t = std::make_unique<fb::Transaction>(Attachement(), true);
    t->Demarrer();
    return t;
}

// ---------------------------------------------------------------------------

TxRequete::TxRequete(TxConnexion& c, const QString& sql) : FConnexion(c), FSql(sql) {}

TxRequete::TxRequete(TxConnexion& c, fb::Transaction& t, const QString& sql) : FConnexion(c), FSql(sql), FPropre(&t) {}

TxRequete::~TxRequete() = default;

void TxRequete::Assurer()
{
    fb::Transaction& t = FPropre ? *FPropre : FConnexion.Transaction();
    if (FInstr && FTransaction != &t)
        FInstr.reset(); // the connection was reopened since: prepare again
    if (!FInstr) {
        FTransaction = &t;
        FInstr = std::make_unique<fb::Instruction>(t, FSql);
        for (const auto& [p, v] : FPositions)
            FInstr->Lier(p, v);
        for (const auto& [n, v] : FNoms)
            FInstr->Lier(n, v);
        FPositions.clear();
        FNoms.clear();
    }
}

TxRequete& TxRequete::Lier(int position, const QVariant& v)
{
    if (FInstr)
        FInstr->Lier(position, v);
    else
        FPositions.push_back({position, v});
    return *this;
}

TxRequete& TxRequete::Lier(const QString& nom, const QVariant& v)
{
    if (FInstr)
        FInstr->Lier(nom, v);
    else
        FNoms.push_back({nom, v});
    return *this;
}

TxRequete& TxRequete::LierPositions(const QVariantList& valeurs)
{
    Assurer();
    FInstr->LierPositions(valeurs);
    return *this;
}

bool TxRequete::AParametre(const QString& nom)
{
    Assurer();
    return FInstr->AParametre(nom);
}

bool TxRequete::Ouvrir()
{
    Assurer();
    FInstr->Executer();
    FEof = !FInstr->Suivante();
    return !FEof;
}

bool TxRequete::Suivant()
{
    if (FEof || !FInstr)
        return false;
    FEof = !FInstr->Suivante();
    return !FEof;
}

void TxRequete::Fermer()
{
    if (FInstr)
        FInstr->Fermer();
    FEof = true;
}

qint64 TxRequete::Executer()
{
    Assurer();
    FInstr->Executer();
    // A RETURNING row is there to be read, as after Ouvrir.
    FEof = !FInstr->Suivante();
    return FInstr->LignesAffectees();
}

qint64 TxRequete::LignesAffectees() const { return FInstr ? FInstr->LignesAffectees() : 0; }

fb::Champ TxRequete::Champ(const QString& nom) const
{
    if (!FInstr)
        throw fb::EPilote(QStringLiteral("Requête non ouverte : %1").arg(FSql));
    return (*FInstr)[nom];
}

fb::Champ TxRequete::Champ(int index) const
{
    if (!FInstr)
        throw fb::EPilote(QStringLiteral("Requête non ouverte : %1").arg(FSql));
    return (*FInstr)[index];
}

bool TxRequete::AChamp(const QString& nom) const { return FInstr && FInstr->IndexChamp(nom) >= 0; }

int TxRequete::NbChamps() const { return FInstr ? FInstr->NbChamps() : 0; }

QString TxRequete::NomChamp(int i) const { return FInstr ? FInstr->NomChamp(i) : QString(); }

fb::Instruction& TxRequete::Instruction()
{
    Assurer();
    return *FInstr;
}

} // namespace zov

// ---------------------------------------------------------------------------
// Error translation

namespace zov {

namespace {

QStringList LignesMessage(const QString& m)
{
    QStringList l;
    for (const QString& x : m.split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts))
        l << x;
    return l;
}

// Trimmed, every leading "-" removed, trimmed again.
QString Nettoyer(const QString& ligne)
{
    QString t = ligne.trimmed();
    qsizetype i = 0;
    while (i < t.size() && t[i] == u'-')
        ++i;
    return t.mid(i).trimmed();
}

} // namespace

bool TxConnexion::EstDossierEnRetard(const std::exception& e, QString& objet)
{
    objet.clear();
    const auto* b = dynamic_cast<const fb::EBase*>(&e);
    if (!b)
        return false;
    static const char* const prefixes[] = {"Column unknown", "Table unknown", "Procedure unknown", "Generator unknown",
                                           "Function unknown"};
    const QStringList lignes = LignesMessage(b->Message());
    for (int i = 0; i < lignes.size(); ++i) {
        const QString l = lignes[i].trimmed();
        for (const char* p : prefixes) {
            if (l.startsWith(QLatin1String(p))) {
                objet = l.mid(qsizetype(strlen(p))).trimmed();
                if (objet.isEmpty() && i + 1 < lignes.size())
                    objet = lignes[i + 1].trimmed();
                return true;
            }
        }
    }
    return false;
}

QString TxConnexion::TraduireErreur(const std::exception& e)
{
    if (const auto* b = dynamic_cast<const fb::EBase*>(&e)) {
        // isc_read_only_database: a database set read-only, or whose file
        // the server may not write.
        if (b->Codes().contains(335544765))
            return Traduire("La base de ce dossier est en lecture seule : aucune modification ne peut y être enregistrée.");
        switch (b->Genre()) {
        case fb::ekNoDataFound:
            return QStringLiteral("Enregistrement introuvable : il a pu etre supprime par un autre poste.");
        case fb::ekRecordLocked:
            return QStringLiteral("Fiche en cours de modification sur un autre poste. Reessayez dans un instant.");
        case fb::ekUKViolated:
            return QStringLiteral("Cette valeur existe deja. Le code doit etre unique.");
        case fb::ekFKViolated:
            return QStringLiteral("Enregistrement referme par d autres donnees : supprimez d abord les elements qui s y rattachent.");
        case fb::ekObjNotExists:
            return QStringLiteral("Objet absent de la base. Le script de mise a jour du schema n a peut-etre pas ete applique.");
        case fb::ekServerGone:
            return QStringLiteral("La connexion au serveur Firebird a ete perdue. Aucune donnee n a ete enregistree.");
        case fb::ekAutre:
            break;
        }
        QString objet;
        if (EstDossierEnRetard(e, objet))
            return Format(Traduire("Ce dossier n'est pas au niveau de cette version de Zov Rorade : sa base n'a pas encore %s. "
                                   "Mettez-le à jour (outil mettre-a-jour-dossier), puis réessayez."),
                          {objet});
        const QString& m = b->Message();
        if (m.contains(QLatin1String("E_CONFLIT_MAJ")))
            return QStringLiteral("Fiche modifiee par un autre poste. Rechargez-la avant d enregistrer.");
        if (m.contains(QLatin1String("E_COMPTEUR_INCONNU")))
            return QStringLiteral("Aucun compteur n est parametre pour ce type de document. Voir Paramètres, Compteurs et numérotation.");
        const QStringList lignes = LignesMessage(m);
        for (int i = 0; i + 1 < lignes.size(); ++i)
            if (Nettoyer(lignes[i]).startsWith(QLatin1String("E_")))
                return Nettoyer(lignes[i + 1]);
        return {};
    }
    if (const auto* p = dynamic_cast<const fb::EPilote*>(&e)) {
        const QString& m = p->Message();
        if (m.contains(QLatin1String("fbclient")) || m.contains(QLatin1String("vendor library")))
            return QStringLiteral("Bibliotheque cliente Firebird introuvable ou de mauvaise architecture. Une application 64 bits exige un fbclient.dll 64 bits.");
    }
    return {};
}

QString TxConnexion::TraduireErreurOuMessage(const std::exception& e)
{
    const QString t = TraduireErreur(e);
    return t.isEmpty() ? MessageDe(e) : t;
}

bool TxConnexion::ErreurBasePrevue(const std::exception& e)
{
    const auto* b = dynamic_cast<const fb::EBase*>(&e);
    if (!b)
        return false;
    if (b->Genre() == fb::ekNoDataFound || b->Genre() == fb::ekRecordLocked)
        return true;
    for (const QString& l : LignesMessage(b->Message()))
        if (Nettoyer(l).startsWith(QLatin1String("E_")))
            return true;
    return false;
}

} // namespace zov

// ---------------------------------------------------------------------------
// Configuration files

namespace zov {

namespace {

const QLatin1String NomConfig("ZovRivura.ini");
const QLatin1String DossiersProduit("/Zov/ZovRivura");

QString& DossierProgrammeImpose()
{
    static QString d;
    return d;
}

QString Environnement(const char* nom) { return Rogner(qEnvironmentVariable(nom)); }

QString SansSeparateurFinal(QString d)
{
    while (d.size() > 1 && (d.endsWith(u'/') || d.endsWith(u'\\')))
        d.chop(1);
    return d;
}

bool MemeDossier(const QString& a, const QString& b)
{
    return SansSeparateurFinal(a).compare(SansSeparateurFinal(b), Qt::CaseInsensitive) == 0;
}

// Where the per-user file goes: $APPDATA, else $XDG_CONFIG_HOME (absolute
// only, as that convention asks), else ~/.config.
QString RacinePerso()
{
    const QString appdata = Environnement("APPDATA");
    if (!appdata.isEmpty())
        return SansSeparateurFinal(appdata);
    const QString xdg = Environnement("XDG_CONFIG_HOME");
    if (xdg.startsWith(u'/'))
        return SansSeparateurFinal(xdg);
    const QString maison = QDir::homePath();
    if (maison.isEmpty())
        return {};
    return SansSeparateurFinal(maison) + QStringLiteral("/.config");
}

bool Meme(const QString& a, const QLatin1String& b) { return Rogner(a).compare(b, Qt::CaseInsensitive) == 0; }

// Clear secrets may be read from a file a person wrote, never written by us.
bool EstSecretClair(const QString& section, const QString& cle)
{
    return (Meme(section, QLatin1String("Base")) && Meme(cle, QLatin1String("MotDePasse"))) ||
           (Meme(section, QLatin1String("Assistant")) && Meme(cle, QLatin1String("Cle")));
}

bool NonVide(const QString& chemin)
{
    const QFileInfo i(chemin);
    return TxFichierIni::Existe(chemin) && i.size() > 0;
}

// Copies through a temporary file renamed over the target, which keeps the
// source's permissions (a copy of a configuration is as private as it is).
// A source not read whole, or a write that fails when flushed (full disk),
// leaves the target as it was.
bool CopierSur(const QString& source, const QString& cible)
{
    QFile s(source);
    if (!s.open(QIODevice::ReadOnly))
        return false;
    const qint64 taille = s.size();
    const QByteArray octets = s.readAll();
    if (s.error() != QFileDevice::NoError || octets.size() != taille || octets.isEmpty())
        return false;
    QSaveFile c(cible);
    if (!c.open(QIODevice::WriteOnly))
        return false;
    c.setPermissions(s.permissions());
    if (c.write(octets) != octets.size() || !c.flush() || c.error() != QFileDevice::NoError) {
        c.cancelWriting();
        return false;
    }
    return c.commit();
}

// The key and value of an INI line outside comments, as the reader sees it.
bool CleValeur(const QString& ligne, QString& cle, QString& valeur)
{
    const QString t = Rogner(ligne);
    const qsizetype egal = t.indexOf(u'=');
    if (t.startsWith(u';') || egal < 0)
        return false;
    cle = Rogner(t.left(egal));
    valeur = Rogner(t.mid(egal + 1));
    return true;
}

// One pass of ProtegerConfig over one file.
bool ProtegerFichier(const QString& chemin)
{
    try {
        TxFichierIni ini(chemin);
        const QStringList& lignes = ini.Lignes();
        const QLatin1String chiffre("MotDePasseChiffre");
        // A section header is read as the reader reads it ("[ base ]" too).
        const auto estBase = [](const QString& t) {
            return t.endsWith(u']') && t.size() >= 2 &&
                   Rogner(t.mid(1, t.size() - 2)).compare(QLatin1String("Base"), Qt::CaseInsensitive) == 0;
        };
        // First pass: a protected password that this machine reads back. An
        // empty one, or one from another machine, is the line that takes the
        // new protected value, so the reader (first key wins) finds it.
        bool present = false;
        int aRemplir = -1;
        bool dansBase = false;
        for (int i = 0; i < lignes.size(); ++i) {
            const QString t = Rogner(lignes[i]);
            if (t.startsWith(u'[')) {
                dansBase = estBase(t);
                continue;
            }
            QString cle, valeur;
            if (!dansBase || !CleValeur(lignes[i], cle, valeur) || cle.compare(chiffre, Qt::CaseInsensitive) != 0)
                continue;
            if (!valeur.isEmpty() && !DeprotegerTexte(valeur).isEmpty())
                present = true;
            else if (aRemplir < 0)
                aRemplir = i;
        }
        // Second pass: the clear password lines.
        bool change = false;
        dansBase = false;
        for (int i = 0; i < lignes.size(); ++i) {
            const QString t = Rogner(lignes[i]);
            if (t.startsWith(u'[')) {
                dansBase = estBase(t);
                continue;
            }
            QString cle, valeur;
            if (!dansBase || !CleValeur(lignes[i], cle, valeur) ||
                cle.compare(QLatin1String("MotDePasse"), Qt::CaseInsensitive) != 0 || valeur.isEmpty())
                continue;
            if (!present) {
                const QString protege = ProtegerTexte(valeur);
                if (protege.isEmpty())
                    return false; // the file stays as it was
                if (aRemplir >= 0) {
                    ini.RemplacerLigne(aRemplir, chiffre + u'=' + protege);
                    ini.RemplacerLigne(i, QStringLiteral("MotDePasse="));
                } else {
                    ini.RemplacerLigne(i, chiffre + u'=' + protege);
                }
                present = true;
            } else {
                ini.RemplacerLigne(i, QStringLiteral("MotDePasse="));
            }
            change = true;
        }
        if (change)
            ini.Enregistrer(chemin);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

QString TxConnexion::DossierProgramme()
{
    if (!DossierProgrammeImpose().isEmpty())
        return DossierProgrammeImpose();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(CheminProgramme()).absolutePath();
}

void TxConnexion::DefinirDossierProgramme(const QString& dossier) { DossierProgrammeImpose() = SansSeparateurFinal(dossier); }

QString TxConnexion::DossierConfigCommune()
{
    QString racine = SansSeparateurFinal(Environnement("PUBLIC"));
    if (racine.isEmpty())
        racine = QStringLiteral("/var/lib");
    if (racine == QLatin1String("/"))
        racine.clear();
    return racine + DossiersProduit;
}

QString TxConnexion::CheminConfig()
{
    const QString programme = SansSeparateurFinal(DossierProgramme()) + u'/' + NomConfig;
    if (TxFichierIni::Existe(programme))
        return programme;
    const QString commune = DossierConfigCommune() + u'/' + NomConfig;
    if (TxFichierIni::Existe(commune))
        return commune;
    return programme;
}

QString TxConnexion::CheminReglagesPerso()
{
    const QString config = CheminConfig();
    const QString perso = RacinePerso();
    const QString commune = DossierConfigCommune();
    if (!perso.isEmpty() && !Rogner(commune).isEmpty() && MemeDossier(QFileInfo(config).path(), commune))
        return perso + DossiersProduit + u'/' + NomConfig;
    return config;
}

bool TxConnexion::SectionCommune(const QString& section)
{
    const QString s = Rogner(section);
    return Meme(s, QLatin1String("Base")) || Meme(s, QLatin1String("Donnees")) || Meme(s, QLatin1String("Assistant")) ||
           s.startsWith(QLatin1String("Dossier"), Qt::CaseInsensitive);
}

QString TxConnexion::FichierDuReglage(const QString& section)
{
    return SectionCommune(section) ? CheminConfig() : CheminReglagesPerso();
}

QString TxConnexion::LireReglageDans(const QString& fichier, const QString& repli, const QString& section,
                                     const QString& cle, const QString& defaut)
{
    try {
        if (TxFichierIni::Existe(fichier)) {
            const TxFichierIni ini(fichier);
            if (ini.ACle(section, cle))
                return ini.Lire(section, cle);
        }
        if (!repli.isEmpty() && repli.compare(fichier, Qt::CaseInsensitive) != 0 && TxFichierIni::Existe(repli))
            return TxFichierIni(repli).Lire(section, cle, defaut);
    } catch (...) {
    }
    return defaut;
}

void TxConnexion::EcrireReglageDans(const QString& fichier, const QString& section, const QString& cle,
                                    const QString& valeur)
{
    if (fichier.isEmpty() || (EstSecretClair(section, cle) && !valeur.isEmpty()))
        return;
    try {
        TxFichierIni ini(fichier);
        ini.Ecrire(section, cle, valeur);
        ini.Enregistrer(fichier);
    } catch (...) {
    }
}

QString TxConnexion::LireReglage(const QString& section, const QString& cle, const QString& defaut)
{
    return LireReglageDans(FichierDuReglage(section), CheminConfig(), section, cle, defaut);
}

void TxConnexion::EcrireReglage(const QString& section, const QString& cle, const QString& valeur)
{
    EcrireReglageDans(FichierDuReglage(section), section, cle, valeur);
}

bool TxConnexion::LireDrapeauPoste(const QString& cle, bool defaut)
{
    const QLatin1String poste("Poste");
    try {
        const QString perso = CheminReglagesPerso();
        if (TxFichierIni::Existe(perso)) {
            const TxFichierIni ini(perso);
            if (ini.ACle(poste, cle))
                return ini.LireBooleen(poste, cle, defaut);
        }
        const QString config = CheminConfig();
        if (TxFichierIni::Existe(config))
            return TxFichierIni(config).LireBooleen(poste, cle, defaut);
    } catch (...) {
    }
    return defaut;
}

TxParamsConnexion TxConnexion::LireParams(const QString& fichierIni)
{
    TxParamsConnexion p;
    QString probleme;
    if (!TxFichierIni::Existe(fichierIni))
        return p;
    try {
        const TxFichierIni ini(fichierIni);
        const QLatin1String base("Base");
        p.Serveur = ini.Lire(base, QStringLiteral("Serveur"));
        bool ok = false;
        p.Port = ini.Lire(base, QStringLiteral("Port")).toInt(&ok);
        if (!ok)
            p.Port = 3050;
        p.Chemin = ini.Lire(base, QStringLiteral("Chemin"));
        p.Utilisateur = ini.Lire(base, QStringLiteral("Utilisateur"));
        const QString chiffre = ini.Lire(base, QStringLiteral("MotDePasseChiffre"));
        p.MotDePasse = DeprotegerTexte(chiffre);
        if (p.MotDePasse.isEmpty())
            p.MotDePasse = ini.Lire(base, QStringLiteral("MotDePasse"));
        p.ClientLib = ini.Lire(base, QStringLiteral("ClientLib"));
        // A protected password that an unusable key file hides would reach
        // the server as no password: say which file is at fault instead.
        if (!chiffre.isEmpty() && p.MotDePasse.isEmpty())
            probleme = ProblemeCleMachine();
    } catch (...) {
        return TxParamsConnexion();
    }
    if (!probleme.isEmpty())
        throw EZov(probleme);
    if (p.EstRenseigne())
        Sauvegarder(fichierIni);
    return p;
}

void TxConnexion::EcrireParams(const QString& fichierIni, const TxParamsConnexion& params)
{
    QString protege;
    if (!params.MotDePasse.isEmpty()) {
        protege = ProtegerTexte(params.MotDePasse);
        if (protege.isEmpty() && !ProblemeCleMachine().isEmpty())
            throw EZov(ProblemeCleMachine());
        if (protege.isEmpty())
            throw EZov(Traduire("Le mot de passe de la base n'a pas pu être protégé sur ce poste : la configuration n'est pas enregistrée."));
    }
    TxFichierIni ini(fichierIni);
    const QLatin1String base("Base");
    ini.Ecrire(base, QStringLiteral("Serveur"), params.Serveur);
    ini.Ecrire(base, QStringLiteral("Port"), QString::number(params.Port));
    ini.Ecrire(base, QStringLiteral("Chemin"), params.Chemin);
    ini.Ecrire(base, QStringLiteral("Utilisateur"), params.Utilisateur);
    ini.Ecrire(base, QStringLiteral("ClientLib"), params.ClientLib);
    ini.Ecrire(base, QStringLiteral("MotDePasseChiffre"), protege);
    ini.Effacer(base, QStringLiteral("MotDePasse"));
    ini.Enregistrer(fichierIni);
}

bool TxConnexion::ProtegerConfig(const QString& fichierIni)
{
    if (!TxFichierIni::Existe(fichierIni))
        return false;
    if (!ProtegerFichier(fichierIni))
        return false;
    const QString copie = fichierIni + QStringLiteral(".sauvegarde");
    if (TxFichierIni::Existe(copie))
        (void)ProtegerFichier(copie);
    return true;
}

QString TxConnexion::CheminSauvegarde() { return CheminConfig() + QStringLiteral(".sauvegarde"); }

bool TxConnexion::SauvegardeExiste() { return NonVide(CheminSauvegarde()); }

bool TxConnexion::RestaurerSauvegarde()
{
    const QString copie = CheminSauvegarde();
    if (!NonVide(copie))
        return false;
    return CopierSur(copie, CheminConfig());
}

void TxConnexion::Sauvegarder(const QString& fichierIni)
{
    if (NonVide(fichierIni))
        (void)CopierSur(fichierIni, fichierIni + QStringLiteral(".sauvegarde"));
}

QString TxConnexion::LireLangue(const QString& fichierIni)
{
    try {
        if (TxFichierIni::Existe(fichierIni))
            return Rogner(TxFichierIni(fichierIni).Lire(QStringLiteral("Poste"), QStringLiteral("Langue")));
    } catch (...) {
    }
    return {};
}

void TxConnexion::EcrireLangue(const QString& fichierIni, const QString& code)
{
    EcrireReglageDans(fichierIni, QStringLiteral("Poste"), QStringLiteral("Langue"), code);
}

} // namespace zov

// ---------------------------------------------------------------------------
// Dossiers on disk

namespace zov {

namespace {

const QLatin1String Donnees("Donnees");
const QLatin1String SectionMarqueur("Dossier");
const QLatin1String NomCorbeille("_Supprimes");
constexpr int LongueurMaxCodeDossier = 20;

// A root seen by a Windows server keeps its backslashes; any other takes "/".
QChar Separateur(const QString& racine)
{
    if (racine.endsWith(u'/') || racine.endsWith(u'\\'))
        return racine.back();
    return racine.contains(u'\\') && !racine.contains(u'/') ? QChar(u'\\') : QChar(u'/');
}

QString AvecSeparateur(const QString& racine)
{
    if (racine.isEmpty() || racine.endsWith(u'/') || racine.endsWith(u'\\'))
        return racine;
    return racine + Separateur(racine);
}

qsizetype DernierSeparateur(const QString& chemin)
{
    return std::max(chemin.lastIndexOf(u'/'), chemin.lastIndexOf(u'\\'));
}

QString PartieDossier(const QString& chemin)
{
    const qsizetype i = DernierSeparateur(chemin);
    return i < 0 ? QString() : chemin.left(i);
}

QString PartieNom(const QString& chemin) { return chemin.mid(DernierSeparateur(chemin) + 1); }

QString CheminMarqueur(const QString& repertoire) { return AvecSeparateur(Rogner(repertoire)) + QStringLiteral("dossier.ini"); }

// A marker names a file inside its own folder, never a path elsewhere.
bool NomDeBaseSur(const QString& base)
{
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        return false;
    for (QChar c : base)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20)
            return false;
    return true;
}

bool CodeDossierValide(const QString& code)
{
    for (QChar c : code) {
        const char16_t u = c.unicode();
        if (!((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'-' || u == u'_'))
            return false;
    }
    return true;
}

QString MessageSysteme(int erreur) { return QString::fromLocal8Bit(strerror(erreur)); }

bool Chiffres(const QString& s, int& valeur)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    valeur = s.toInt();
    return true;
}

// The model is copied only while no engine holds it: Firebird keeps a
// flock() on every database it has open (exclusive for the embedded engine
// and SuperServer, shared for Classic), so an exclusive, non-blocking flock
// fails exactly when an attachment is there. Held during the copy, it also
// keeps engines out until the copy is complete. A file system without
// flock() cannot hold a Firebird database open at all.
bool CopierModele(const QString& modele, const QString& cible, QString& erreur)
{
    const int source = ::open(QFile::encodeName(modele).constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0) {
        erreur = MessageSysteme(errno);
        return false;
    }
    if (::flock(source, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(source);
        erreur = Traduire("la base modèle est ouverte par une connexion ; fermez-la avant de créer un dossier");
        return false;
    }
    const int dest = ::open(QFile::encodeName(cible).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0660);
    if (dest < 0) {
        erreur = MessageSysteme(errno);
        ::close(source);
        return false;
    }
    bool ok = true;
    char tampon[1 << 16];
    for (;;) {
        const ssize_t lus = ::read(source, tampon, sizeof tampon);
        if (lus < 0 && errno == EINTR)
            continue;
        if (lus <= 0) {
            ok = lus == 0;
            break;
        }
        for (ssize_t ecrits = 0; ok && ecrits < lus;) {
            const ssize_t n = ::write(dest, tampon + ecrits, size_t(lus - ecrits));
            if (n < 0 && errno == EINTR)
                continue;
            ok = n > 0;
            if (ok)
                ecrits += n;
        }
        if (!ok)
            break;
    }
    ok = ok && ::fsync(dest) == 0;
    if (!ok)
        erreur = MessageSysteme(errno);
    if (::close(dest) != 0 && ok) {
        erreur = MessageSysteme(errno);
        ok = false;
    }
    ::close(source);
    return ok;
}

// rename() would replace an empty folder of the same name: refuse instead.
bool DeplacerSansRemplacer(const QString& source, const QString& cible)
{
    const QByteArray s = QFile::encodeName(source);
    const QByteArray c = QFile::encodeName(cible);
    if (::renameat2(AT_FDCWD, s.constData(), AT_FDCWD, c.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    struct stat st {};
    if (::lstat(c.constData(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(s.constData(), c.constData()) == 0;
}

void AjouterDossier(QVector<TxDossier>& liste, const TxDossier& d)
{
    const QString chemin = Rogner(d.Chemin);
    if (chemin.isEmpty())
        return;
    for (TxDossier& e : liste) {
        if (Rogner(e.Chemin).compare(chemin, Qt::CaseInsensitive) != 0)
            continue;
        if (d.ParDefaut)
            e.ParDefaut = true;
        if (d.Exemple)
            e.Exemple = true;
        if (d.Archive) {
            e.Archive = true;
            e.Origine = d.Origine;
            e.ArchiveLe = d.ArchiveLe;
        }
        return;
    }
    liste.push_back(d);
}

} // namespace

bool TxConnexion::EstMachineHote()
{
    const QString machine = Rogner(LireReglage(Donnees, QStringLiteral("Machine")));
    if (machine.isEmpty())
        return true;
    const QString nom = QSysInfo::machineHostName().section(u'.', 0, 0);
    if (nom.isEmpty())
        return false;
    // Windows names are cut to 15 characters: either form designates us.
    return machine.compare(nom, Qt::CaseInsensitive) == 0 || machine.compare(nom.left(15), Qt::CaseInsensitive) == 0;
}

QString TxConnexion::RacineServeur() { return AvecSeparateur(Rogner(LireReglage(Donnees, QStringLiteral("Local")))); }

QString TxConnexion::RacineVue()
{
    const QString unc = Rogner(LireReglage(Donnees, QStringLiteral("UNC")));
    if (!unc.isEmpty() && !EstMachineHote())
        return AvecSeparateur(unc);
    return RacineServeur();
}

QString TxConnexion::DossierMiseAJour()
{
    QString racine = RacineVue();
    if (racine.isEmpty())
        racine = AvecSeparateur(QFileInfo(CheminConfig()).absolutePath());
    return racine + QStringLiteral("MiseAJour") + Separateur(racine);
}

bool TxConnexion::LireMarqueur(const QString& repertoire, QString& nom, QString& base)
{
    bool exemple = false;
    return LireMarqueurExemple(repertoire, nom, base, exemple);
}

bool TxConnexion::LireMarqueurExemple(const QString& repertoire, QString& nom, QString& base, bool& exemple)
{
    nom.clear();
    base.clear();
    exemple = false;
    if (Rogner(repertoire).isEmpty())
        return false;
    const QString marqueur = CheminMarqueur(repertoire);
    if (!TxFichierIni::Existe(marqueur))
        return false;
    try {
        const TxFichierIni ini(marqueur);
        nom = ini.Lire(SectionMarqueur, QStringLiteral("Nom"));
        base = ini.Lire(SectionMarqueur, QStringLiteral("Base"));
        exemple = ini.LireBooleen(SectionMarqueur, QStringLiteral("Exemple"), false);
    } catch (...) {
        nom.clear();
        base.clear();
        exemple = false;
        return false;
    }
    if (!NomDeBaseSur(base))
        base.clear();
    return !base.isEmpty();
}

namespace {

// The marker's write that raises, for the creation of a dossier.
void EcrireMarqueurOuLever(const QString& repertoire, const QString& nom, const QString& base, int exemple)
{
    const QString b = Rogner(base);
    if (Rogner(repertoire).isEmpty() || b.isEmpty() || !NomDeBaseSur(b) || !QFileInfo(Rogner(repertoire)).isDir())
        throw EZov(Format(Traduire("Le répertoire %s ne peut pas recevoir de marqueur de dossier."), {repertoire}));
    const QString marqueur = CheminMarqueur(repertoire);
    TxFichierIni ini(marqueur);
    ini.Ecrire(SectionMarqueur, QStringLiteral("Nom"), Rogner(nom));
    ini.Ecrire(SectionMarqueur, QStringLiteral("Base"), b);
    if (exemple >= 0)
        ini.EcrireBooleen(SectionMarqueur, QStringLiteral("Exemple"), exemple > 0);
    ini.Enregistrer(marqueur);
}

} // namespace

void TxConnexion::EcrireMarqueur(const QString& repertoire, const QString& nom, const QString& base, int exemple)
{
    const QString b = Rogner(base);
    if (Rogner(repertoire).isEmpty() || b.isEmpty() || !NomDeBaseSur(b) || !QFileInfo(Rogner(repertoire)).isDir())
        return;
    try {
        EcrireMarqueurOuLever(repertoire, nom, b, exemple);
    } catch (...) {
    }
}

bool TxConnexion::LireMarqueurArchive(const QString& repertoire, QString& origine, DateHeure& quand)
{
    origine.clear();
    quand = DateHeure();
    if (Rogner(repertoire).isEmpty())
        return false;
    const QString marqueur = CheminMarqueur(repertoire);
    if (!TxFichierIni::Existe(marqueur))
        return false;
    try {
        const TxFichierIni ini(marqueur);
        const bool archive = ini.LireBooleen(SectionMarqueur, QStringLiteral("Archive"), false);
        origine = ini.Lire(SectionMarqueur, QStringLiteral("Origine"));
        const QString le = ini.Lire(SectionMarqueur, QStringLiteral("ArchiveLe"));
        int a = 0, mo = 0, j = 0, h = 0, mi = 0, s = 0;
        if (le.size() >= 19 && Chiffres(le.mid(0, 4), a) && Chiffres(le.mid(5, 2), mo) && Chiffres(le.mid(8, 2), j) &&
            Chiffres(le.mid(11, 2), h) && Chiffres(le.mid(14, 2), mi) && Chiffres(le.mid(17, 2), s) &&
            QDate::isValid(a, mo, j) && QTime::isValid(h, mi, s))
            quand = DateHeure::Depuis(a, mo, j, h, mi, s);
        return archive;
    } catch (...) {
        origine.clear();
        quand = DateHeure();
        return false;
    }
}

void TxConnexion::EcrireMarqueurArchive(const QString& repertoire, const QString& origine, DateHeure quand)
{
    if (!Rogner(repertoire).isEmpty() && QFileInfo(Rogner(repertoire)).isDir()) {
        try {
            const QString marqueur = CheminMarqueur(repertoire);
            TxFichierIni ini(marqueur);
            ini.EcrireBooleen(SectionMarqueur, QStringLiteral("Archive"), true);
            ini.Ecrire(SectionMarqueur, QStringLiteral("Origine"), Rogner(origine));
            ini.Ecrire(SectionMarqueur, QStringLiteral("ArchiveLe"),
                       quand.EstVide() ? QString() : quand.VersDateHeure().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            ini.Enregistrer(marqueur);
        } catch (...) {
        }
    }
    ArchiveMemorisee() = {};
}

bool TxConnexion::EstArchiveOuverte()
{
    TxConnexion& c = Connexion();
    if (!c.EstOuverte() || Rogner(c.Params().Chemin).isEmpty())
        return false;
    const QString chemin = c.Params().Chemin;
    ReponseArchive& r = ArchiveMemorisee();
    if (chemin.compare(r.Chemin, Qt::CaseInsensitive) != 0) {
        r.Chemin = chemin;
        r.Archive = false;
        try {
            for (const TxDossier& d : Dossiers())
                if (d.Chemin.compare(chemin, Qt::CaseInsensitive) == 0)
                    r.Archive = d.Archive;
        } catch (...) {
            r.Archive = false;
        }
    }
    return r.Archive;
}

void TxConnexion::NommerSociete(const QString& chemin, const QString& code, const QString& nom)
{
    if (Rogner(chemin).isEmpty() || Rogner(nom).isEmpty())
        return;
    try {
        TxParamsConnexion p = LireParams(CheminConfig());
        p.Chemin = chemin;
        if (p.Port <= 0)
            p.Port = 3050;
        TxConnexion c;
        c.Ouvrir(p);
        EffacerMotDePasse(p.MotDePasse);
        c.DansTransaction([&] {
            const QVariantList valeurs{Rogner(code), Rogner(nom)};
            // A model without a company row gets one: the name typed at
            // creation is not lost.
            if (c.Executer(QStringLiteral("UPDATE SOCIETES SET CODE = ?, RAISON_SOCIALE = ?"), valeurs) == 0)
                c.Executer(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE) VALUES (?, ?)"), valeurs);
        });
        c.Fermer();
    } catch (...) {
    }
}

TxDossier TxConnexion::CreerDossier(const QString& code, const QString& nom)
{
    const QString c = Rogner(code);
    if (c.isEmpty())
        throw EZov(Traduire("Le code du dossier est obligatoire."));
    if (!CodeDossierValide(c))
        throw EZov(Traduire("Le code ne peut porter que des lettres, des chiffres, le tiret et le souligne."));
    // The company code the dossier names is as long as that.
    if (c.size() > LongueurMaxCodeDossier)
        throw EZov(Format(Traduire("Le code du dossier tient en %d caractères au plus."), {LongueurMaxCodeDossier}));
    // A dossier under the trash folder's name would never be listed.
    if (c.compare(NomCorbeille, Qt::CaseInsensitive) == 0)
        throw EZov(Format(Traduire("Le code %s est réservé aux dossiers supprimés."), {QString(NomCorbeille)}));
    const QString vue = RacineVue();
    if (vue.isEmpty())
        throw EZov(Traduire("Aucune racine de données n'est configurée : renseignez la section [Donnees] du fichier de configuration."));
    const QString repertoire = vue + c;
    if (QFileInfo::exists(repertoire) || QFileInfo(repertoire).isSymLink())
        throw EZov(Format(Traduire("Le dossier %s existe déjà."), {c}));
    const QString modele = vue + QStringLiteral("Modele.FDB");
    if (!QFileInfo(modele).isFile())
        throw EZov(Format(Traduire("La base modèle %s est introuvable dans %s : un dossier ne peut pas être créé sans elle. "
                                   "Elle se construit par tools/construire-modele.sh."),
                          {QStringLiteral("Modele.FDB"), vue}));
    if (::mkdir(QFile::encodeName(repertoire).constData(), 0777) != 0) {
        if (errno == EEXIST)
            throw EZov(Format(Traduire("Le dossier %s existe déjà."), {c}));
        throw EZov(Format(Traduire("Le répertoire %s n'a pas pu être créé : %s"), {repertoire, MessageSysteme(errno)}));
    }
    const QChar sep = Separateur(vue);
    const QString fichier = c + QStringLiteral(".FDB");
    QString erreur;
    if (!CopierModele(modele, repertoire + sep + fichier, erreur)) {
        QDir(repertoire).removeRecursively();
        throw EZov(Format(Traduire("La base du dossier n'a pas pu être ecrite : %s"), {erreur}));
    }
    TxDossier d;
    d.Code = c;
    d.Nom = Rogner(nom).isEmpty() ? c : Rogner(nom);
    d.Repertoire = repertoire;
    // Without its marker the folder is not a dossier: nothing half made stays.
    try {
        TxParamsConnexion p = LireParams(CheminConfig());
        EffacerMotDePasse(p.MotDePasse);
        d.Serveur = p.Serveur;
        d.Port = p.Port;
        const QString serveur = RacineServeur();
        d.Chemin = serveur + c + Separateur(serveur) + fichier;
        NommerSociete(d.Chemin, c, d.Nom);
        EcrireMarqueurOuLever(repertoire, d.Nom, fichier, -1);
    } catch (const std::exception& e) {
        QDir(repertoire).removeRecursively();
        throw EZov(Format(Traduire("Le dossier %s n'a pas pu être créé : %s"), {c, MessageDe(e)}));
    }
    return d;
}

void TxConnexion::SupprimerDossier(const QString& code)
{
    const QString c = Rogner(code);
    if (c.isEmpty())
        return;
    if (!CodeDossierValide(c))
        throw EZov(Traduire("Le code ne peut porter que des lettres, des chiffres, le tiret et le souligne."));
    const QString vue = RacineVue();
    if (vue.isEmpty() || c.compare(NomCorbeille, Qt::CaseInsensitive) == 0)
        return;
    // Only a real dossier folder right under the root moves.
    const QString repertoire = vue + c;
    const QFileInfo info(repertoire);
    QString nom, base;
    if (!info.exists() || !info.isDir() || info.isSymLink() || !LireMarqueur(repertoire, nom, base))
        return;
    const QChar sep = Separateur(vue);
    const QString corbeille = vue + NomCorbeille;
    if (::mkdir(QFile::encodeName(corbeille).constData(), 0777) != 0 && (errno != EEXIST || !QFileInfo(corbeille).isDir()))
        throw EZov(Format(Traduire("Le répertoire %s n'a pas pu être créé : %s"),
                          {corbeille, MessageSysteme(errno == EEXIST ? ENOTDIR : errno)}));
    const QString cible =
        corbeille + sep + c + u'_' + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    if (!DeplacerSansRemplacer(repertoire, cible))
        throw EZov(Format(Traduire("Le dossier n'a pas pu être déplacé vers %s : %s"), {cible, MessageSysteme(errno)}));
}

QVector<TxDossier> TxConnexion::Dossiers()
{
    QVector<TxDossier> liste;
    TxParamsConnexion p = LireParams(CheminConfig());
    EffacerMotDePasse(p.MotDePasse);

    const QString vue = RacineVue();
    const QString serveur = RacineServeur();
    if (!vue.isEmpty() && !serveur.isEmpty()) {
        const QStringList sous =
            QDir(vue).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
        for (const QString& s : sous) {
            if (s.compare(NomCorbeille, Qt::CaseInsensitive) == 0)
                continue;
            TxDossier d;
            QString base;
            if (!LireMarqueurExemple(vue + s, d.Nom, base, d.Exemple))
                continue;
            d.Archive = LireMarqueurArchive(vue + s, d.Origine, d.ArchiveLe);
            d.Code = s;
            d.Repertoire = vue + s;
            d.Serveur = p.Serveur;
            d.Port = p.Port;
            d.Chemin = serveur + s + Separateur(serveur) + base;
            AjouterDossier(liste, d);
        }
    }

    if (!Rogner(p.Chemin).isEmpty()) {
        TxDossier d;
        d.Repertoire = PartieDossier(p.Chemin);
        QString base;
        if (!LireMarqueurExemple(d.Repertoire, d.Nom, base, d.Exemple)) {
            d.Nom.clear();
            d.Exemple = false;
        }
        d.Archive = LireMarqueurArchive(d.Repertoire, d.Origine, d.ArchiveLe);
        d.Code = PartieNom(d.Repertoire);
        d.Serveur = p.Serveur;
        d.Port = p.Port;
        d.Chemin = p.Chemin;
        d.ParDefaut = true;
        AjouterDossier(liste, d);
    }

    try {
        const QString config = CheminConfig();
        if (TxFichierIni::Existe(config)) {
            const TxFichierIni ini(config);
            const QLatin1String section("Dossiers");
            for (const QString& cle : ini.Cles(section)) {
                const QStringList champs = ini.Lire(section, cle).split(u'|');
                if (champs.size() < 4)
                    continue;
                TxDossier d;
                d.Code = Rogner(champs[0]);
                d.Serveur = Rogner(champs[1]);
                bool ok = false;
                d.Port = Rogner(champs[2]).toInt(&ok);
                if (!ok)
                    d.Port = 3050;
                d.Chemin = Rogner(champs[3]);
                d.Repertoire = PartieDossier(d.Chemin);
                AjouterDossier(liste, d);
            }
        }
    } catch (...) {
    }

    for (TxDossier& d : liste) {
        if (!Rogner(d.Code).isEmpty())
            continue;
        const QString fichier = PartieNom(Rogner(d.Chemin));
        const qsizetype point = fichier.lastIndexOf(u'.');
        d.Code = point > 0 ? fichier.left(point) : fichier;
    }
    return liste;
}

TxParamsConnexion TxConnexion::ParamsDossier(const QString& chemin)
{
    TxParamsConnexion p = LireParams(CheminConfig());
    const QString c = Rogner(chemin);
    for (const TxDossier& d : Dossiers()) {
        if (d.Chemin.compare(c, Qt::CaseInsensitive) == 0) {
            p.Serveur = d.Serveur;
            p.Port = d.Port;
            p.Chemin = d.Chemin;
            break;
        }
    }
    return p;
}

QString TxConnexion::DernierDossier() { return LireReglage(QStringLiteral("Poste"), QStringLiteral("DernierDossier")); }

void TxConnexion::MemoriserDossier(const QString& chemin)
{
    EcrireReglage(QStringLiteral("Poste"), QStringLiteral("DernierDossier"), chemin);
}

} // namespace zov
