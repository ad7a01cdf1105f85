#include "core/ErreursBase.h"
#include "core/EnregistrementIncertain.h"

#include "platform/fb/Firebird.h"

#include <QStringList>

#include <ibase.h>

#include <algorithm>
#include <cerrno>
#include <initializer_list>

namespace zov {

namespace {

// The engine's error, or the one an exception of the program was raised over.
const fb::EBase* Base(const std::exception& e)
{
    if (const auto* b = dynamic_cast<const fb::EBase*>(&e))
        return b;
    const std::exception* cause = CauseDe(e);
    return cause ? Base(*cause) : nullptr;
}

bool ACode(const fb::EBase& b, std::initializer_list<qint64> codes)
{
    for (qint64 c : b.Codes())
        for (qint64 voulu : codes)
            if (c == voulu)
                return true;
    return false;
}

// The first text argument that follows `code` in the status vector: the
// constraint of a key or check violation, the name of a custom exception.
QString TexteApres(const fb::EBase& b, qint64 code)
{
    const auto& s = b.Statut();
    for (int i = 0; i < s.size(); ++i) {
        if (s[i].Type != isc_arg_gds || s[i].Nombre != code)
            continue;
        for (int j = i + 1; j < s.size(); ++j)
            if (s[j].Type == isc_arg_string || s[j].Type == isc_arg_cstring)
                return s[j].Texte;
        return {};
    }
    return {};
}

bool Contrainte(const std::exception& e, std::initializer_list<qint64> codes, QString* contrainte)
{
    const fb::EBase* b = Base(e);
    if (!b)
        return false;
    for (qint64 c : codes) {
        if (!ACode(*b, {c}))
            continue;
        if (contrainte)
            *contrainte = TexteApres(*b, c);
        return true;
    }
    return false;
}

} // namespace

bool EstErreurBase(const std::exception& e) { return Base(e) != nullptr; }

bool EstServeurPerdu(const std::exception& e)
{
    const fb::EBase* b = Base(e);
    return b && b->Genre() == fb::ekServerGone;
}

bool EstValidationIncertaine(const std::exception& e)
{
    if (dynamic_cast<const EValidationIncertaine*>(&e))
        return true;
    const std::exception* cause = CauseDe(e);
    return cause && EstValidationIncertaine(*cause);
}

bool EstCompteRefuse(const std::exception& e)
{
    const fb::EBase* b = Base(e);
    return b && ACode(*b, {isc_login});
}

bool EstConflitVerrou(const std::exception& e)
{
    const fb::EBase* b = Base(e);
    return b && ACode(*b, {isc_lock_conflict, isc_update_conflict, isc_lock_timeout, isc_deadlock});
}

// Transactions never wait, so the engine reports a row held by another one as
// "deadlock" followed by the conflict: both predicates answer true for it.
bool EstInterblocage(const std::exception& e)
{
    const fb::EBase* b = Base(e);
    return b && ACode(*b, {isc_deadlock});
}

bool EstObjetUtilise(const std::exception& e)
{
    const fb::EBase* b = Base(e);
    return b && ACode(*b, {isc_obj_in_use});
}

bool EstCleUnique(const std::exception& e, QString* contrainte)
{
    return Contrainte(e, {isc_unique_key_violation, isc_no_dup}, contrainte);
}

bool EstCleEtrangere(const std::exception& e, QString* contrainte)
{
    return Contrainte(e, {isc_foreign_key}, contrainte);
}

bool EstContrainteCheck(const std::exception& e, QString* contrainte)
{
    return Contrainte(e, {isc_check_constraint}, contrainte);
}

bool EstEcritureBaseInterdite(const std::exception& e, QString* chemin)
{
    const fb::EBase* b = Base(e);
    if (!b)
        return false;
    // isc_no_priv with its arguments: the access ("read-write"), the kind of
    // object ("database", where a privilege of SQL names a table or a
    // procedure), then the file.
    const auto& s = b->Statut();
    for (int i = 0; i < s.size(); ++i) {
        if (s[i].Type != isc_arg_gds || s[i].Nombre != isc_no_priv)
            continue;
        QStringList arguments;
        for (int j = i + 1; j < s.size() && s[j].Type != isc_arg_gds; ++j)
            if (s[j].Type == isc_arg_string || s[j].Type == isc_arg_cstring)
                arguments << s[j].Texte;
        if (arguments.size() >= 2 && arguments[0].compare(QLatin1String("read-write"), Qt::CaseInsensitive) == 0
            && arguments[1].compare(QLatin1String("database"), Qt::CaseInsensitive) == 0) {
            if (chemin)
                *chemin = arguments.value(2).trimmed();
            return true;
        }
    }
    return false;
}

bool EstPrivilegeRefuse(const std::exception& e)
{
    const fb::EBase* b = Base(e);
    if (!b || EstEcritureBaseInterdite(e))
        return false;
    // « no grant option for privilege … », as Firebird 3 gives a GRANT of
    // what the account holds without the option to pass it on.
    constexpr qint64 SansOptionDeDonner = 336068781;
    return ACode(*b, {isc_no_priv, isc_dyn_no_priv, isc_grant_nopriv, isc_grant_nopriv_on_base, isc_adm_task_denied,
                      isc_insufficient_svc_privileges, SansOptionDeDonner});
}

bool EstDisquePlein(const std::exception& e)
{
    const fb::EBase* b = Base(e);
    // Its I/O error, or the system call that failed (a restore extending its
    // new file), followed by the system's own error: ENOSPC or EDQUOT from a
    // Unix server, ERROR_DISK_FULL or ERROR_HANDLE_DISK_FULL from a Windows one.
    if (!b)
        return false;
    // A backup's writer says it in its own words.
    if (ACode(*b, {isc_gbak_disk_space_ex}))
        return true;
    if (!ACode(*b, {isc_io_error, isc_sys_request}))
        return false;
    constexpr qint64 ErreurDisquePleinWindows = 112, ErreurDisquePleinPoignee = 39;
    for (const fb::ArgumentStatut& a : b->Statut())
        if ((a.Type == isc_arg_unix && (a.Nombre == ENOSPC || a.Nombre == EDQUOT))
            || (a.Type == isc_arg_win32 && (a.Nombre == ErreurDisquePleinWindows || a.Nombre == ErreurDisquePleinPoignee)))
            return true;
    return false;
}

bool EstBaseOuverteAilleurs(const std::exception& e)
{
    const fb::EBase* b = Base(e);
    return b && ACode(*b, {isc_already_opened});
}

bool EstFichierBaseAbsent(const std::exception& e)
{
    const fb::EBase* b = Base(e);
    if (!b || !ACode(*b, {isc_io_error}))
        return false;
    // ENOENT from a Unix server, ERROR_FILE_NOT_FOUND or
    // ERROR_PATH_NOT_FOUND from a Windows one.
    constexpr qint64 FichierIntrouvableWindows = 2, CheminIntrouvableWindows = 3;
    for (const fb::ArgumentStatut& a : b->Statut())
        if ((a.Type == isc_arg_unix && a.Nombre == ENOENT)
            || (a.Type == isc_arg_win32 && (a.Nombre == FichierIntrouvableWindows || a.Nombre == CheminIntrouvableWindows)))
            return true;
    return false;
}

bool EstErreurFichierBase(const std::exception& e)
{
    const fb::EBase* b = Base(e);
    return b && ACode(*b, {isc_io_error});
}

namespace {

// The file the engine named after one of these codes: the first text
// argument that reads as a path.
QString FichierNomme(const fb::EBase& b, std::initializer_list<qint64> codes)
{
    const auto& s = b.Statut();
    for (int i = 0; i < s.size(); ++i) {
        if (s[i].Type != isc_arg_gds || std::find(codes.begin(), codes.end(), s[i].Nombre) == codes.end())
            continue;
        for (int j = i + 1; j < s.size() && s[j].Type != isc_arg_gds; ++j)
            if ((s[j].Type == isc_arg_string || s[j].Type == isc_arg_cstring)
                && (s[j].Texte.contains(u'/') || s[j].Texte.contains(u'\\')))
                return s[j].Texte.trimmed();
    }
    return {};
}

} // namespace

bool EstDossierAbime(const std::exception& e, QString* chemin)
{
    const fb::EBase* b = Base(e);
    if (!b)
        return false;
    // The engine's codes of a file it cannot trust: no database header,
    // a failed consistency check, a page of the wrong type or checksum, a
    // broken index or system table; the encryption a dossier never has
    // (a header flag changed, a page whose flags say encrypted).
    bool abime = ACode(*b, {isc_bad_db_format, isc_bug_check, isc_db_corrupt, isc_metadata_corrupt, isc_badpagtyp,
                            isc_corrupt, isc_badpage, isc_badindex, isc_badrelation, isc_bad_checksum,
                            isc_page_type_err, isc_no_crypt_plugin, isc_decrypt_error});
    // A read past the end of a cut file: the I/O error with the engine's
    // own reason and no error of the system (a disk's failure carries one).
    if (!abime && ACode(*b, {isc_io_error}) && ACode(*b, {isc_random})) {
        abime = true;
        for (const fb::ArgumentStatut& a : b->Statut())
            if ((a.Type == isc_arg_unix || a.Type == isc_arg_win32) && a.Nombre != 0)
                abime = false;
    }
    if (abime && chemin)
        *chemin = FichierNomme(*b, {isc_bad_db_format, isc_db_corrupt, isc_io_error});
    return abime;
}

bool EstTexteTropLong(const std::exception& e, int* limite)
{
    if (limite)
        *limite = 0;
    const fb::EBase* b = Base(e);
    if (!b || !ACode(*b, {isc_string_truncation}))
        return false;
    // "expected length N, actual M": the two numbers after its code.
    const auto& s = b->Statut();
    for (int i = 0; i < s.size(); ++i) {
        if (s[i].Type != isc_arg_gds || s[i].Nombre != isc_trunc_limits)
            continue;
        if (limite && i + 1 < s.size() && s[i + 1].Type == isc_arg_number)
            *limite = int(s[i + 1].Nombre);
        break;
    }
    return true;
}

bool EstNombreHorsLimites(const std::exception& e)
{
    const fb::EBase* b = Base(e);
    return b
        && ACode(*b, {isc_numeric_out_of_range, isc_exception_integer_overflow, isc_exception_float_overflow,
                      isc_exception_float_underflow})
        && !ACode(*b, {isc_string_truncation});
}

bool EstDateHorsLimites(const std::exception& e)
{
    const fb::EBase* b = Base(e);
    return b && ACode(*b, {isc_date_range_exceeded, isc_datetime_range_exceeded});
}

bool EstConversionImpossible(const std::exception& e)
{
    const fb::EBase* b = Base(e);
    return b && ACode(*b, {isc_convert_error});
}

bool EstEcritureEnLectureSeule(const std::exception& e)
{
    const fb::EBase* b = Base(e);
    return b && ACode(*b, {isc_read_only_trans});
}

bool EstNomDeColonneEnDouble(const std::exception& e)
{
    const fb::EBase* b = Base(e);
    return b && ACode(*b, {isc_dsql_ambiguous_field_name, isc_dsql_derived_field_dup_name});
}

QString NomExceptionBase(const std::exception& e)
{
    const fb::EBase* b = Base(e);
    if (!b)
        return {};
    // A custom exception reads: isc_except, its number, then isc_random with its name.
    const auto& s = b->Statut();
    for (int i = 0; i < s.size(); ++i) {
        if (s[i].Type != isc_arg_gds || (s[i].Nombre != isc_except && s[i].Nombre != isc_except2))
            continue;
        for (int j = i + 1; j < s.size(); ++j)
            if (s[j].Type == isc_arg_string || s[j].Type == isc_arg_cstring)
                return s[j].Texte.trimmed();
    }
    return {};
}

bool EstExceptionBase(const std::exception& e, const QString& nom)
{
    const QString n = NomExceptionBase(e);
    return !n.isEmpty() && n.compare(nom.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace zov
