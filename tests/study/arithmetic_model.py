"""The program's arithmetic written out with exact fractions.

Every stored number is a double, every intermediate of a formula is rounded
to a 64-bit significand (ties to even) and every store rounds that to a
double, so each value here is a Fraction that is exactly the double the
program holds. Number text is read digit by digit in the 64-bit format and
scaled by rounded powers of ten; it is written by rounding the double's exact
magnitude to 18 and then to 15 significant digits. The tests compare the
program's texts with the texts of this model; nothing here calls the program.
"""

from fractions import Fraction

MAX_DOUBLE = Fraction((1 << 53) - 1) * 2 ** 971
MIN_NORMAL = Fraction(1, 2 ** 1022)
SUBNORMAL_STEP = Fraction(1, 2 ** 1074)
THRESHOLD = Fraction(1e-8)  # the double nearest to 1e-8, as the solver holds it


class Overflow(Exception):
    """A value beyond the double range was to be stored."""


class NotANumber(Exception):
    """A cell text that the grammar refuses."""


def _binary_exponent(a):
    """e with 2**e <= a < 2**(e + 1), for a positive Fraction a."""
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if Fraction(2) ** e > a:
        e -= 1
    elif Fraction(2) ** (e + 1) <= a:
        e += 1
    return e


def _round_to_step(a, step):
    """a (positive) rounded to a multiple of step, ties to even."""
    q, r = divmod(a.numerator * step.denominator, a.denominator * step.numerator)
    twice = 2 * r
    whole = a.denominator * step.numerator
    if twice > whole or (twice == whole and q % 2 == 1):
        q += 1
    return q * step


def round_bits(x, bits):
    """x rounded to a significand of bits bits, with no exponent limit."""
    if x == 0:
        return Fraction(0)
    a = abs(x)
    step = Fraction(2) ** (_binary_exponent(a) - bits + 1)
    r = _round_to_step(a, step)
    return r if x > 0 else -r


def ext(x):
    """One operation of a formula: rounded to 64 bits."""
    return round_bits(x, 64)


def store(x):
    """A formula's value stored as a double (already rounded to 64 bits)."""
    if x == 0:
        return Fraction(0)
    a = abs(x)
    r = _round_to_step(a, SUBNORMAL_STEP) if a < MIN_NORMAL else round_bits(a, 53)
    if r > MAX_DOUBLE:
        raise Overflow()
    return r if x > 0 else -r


def _power_of_ten(k):
    return ext(Fraction(10) ** k)


def parse_number(text, sep):
    """The value of a cell text as the 64-bit format holds it (not yet stored)."""
    i, n = 0, len(text)
    while i < n and text[i] == " ":
        i += 1
    negative = False
    if i < n and text[i] in "+-":
        negative = text[i] == "-"
        i += 1
    digits, fraction_digits, seen = [], 0, 0
    while i < n and text[i].isdigit() and text[i].isascii():
        digits.append(int(text[i]))
        i += 1
        seen += 1
    if i < n and text[i] == sep:
        i += 1
        seen += 1
        while i < n and text[i].isdigit() and text[i].isascii():
            digits.append(int(text[i]))
            fraction_digits += 1
            i += 1
    if seen == 0:
        raise NotANumber(text)
    exponent = 0
    if i < n and text[i] in "eE":
        i += 1
        exponent_negative = False
        if i < n and text[i] in "+-":
            exponent_negative = text[i] == "-"
            i += 1
        value = 0
        while i < n and text[i].isdigit() and text[i].isascii():
            value = value * 10 + int(text[i])
            i += 1
        if value > 4999:
            raise NotANumber(text)
        exponent = -value if exponent_negative else value
    while i < n and text[i] == " ":
        i += 1
    if i != n:
        raise NotANumber(text)
    a = Fraction(0)
    for d in digits:
        a = ext(ext(a * 10) + d)
    scale = exponent - fraction_digits
    if scale <= -5120:
        a = Fraction(0)
    elif scale != 0:
        k = abs(scale)
        factors = [_power_of_ten(k % 32)]
        if (k // 32) % 16:
            factors.append(_power_of_ten(32 * ((k // 32) % 16)))
        if k // 512:
            factors.append(_power_of_ten(512 * (k // 512)))
        for f in factors:
            a = ext(a * f) if scale > 0 else ext(a / f)
    return -a if negative else a


def exact_decimal(text, sep):
    """The exact value a typed decimal denotes (the exact reference's reading)."""
    t = text.strip(" ").replace(sep, ".")
    if t.startswith("+"):
        t = t[1:]
    if t in (".", "-."):
        return Fraction(0)
    if t.lower().endswith(("e", "e+", "e-")):
        t += "0"  # an exponent letter without digits is the exponent 0
    return Fraction(t)


def format_number(x, sep):
    """The text of a double x in the general format, 15 significant digits."""
    if x == 0:
        return "0"
    a = abs(x)
    # The decimal exponent of a: 10**(e - 1) <= a < 10**e.
    e = len(str(a.numerator)) - len(str(a.denominator))
    while Fraction(10) ** e <= a:
        e += 1
    while Fraction(10) ** (e - 1) > a:
        e -= 1
    r18 = _round_to_step(a, Fraction(10) ** (e - 18))  # 18 significant digits
    digits18 = str(r18 / Fraction(10) ** (e - 18)).split("/")[0]
    if len(digits18) > 18:  # 99..95 rounded up to a new digit
        e += 1
        digits18 = digits18[:18]
    kept = int(digits18[:15]) + (1 if int(digits18[15]) >= 5 else 0)
    if kept == 10 ** 15:
        kept, e = 10 ** 14, e + 1
    return _write("-" if x < 0 else "", str(kept).rstrip("0"), e, sep)


def _write(sign, digits, n, sep):
    """0.d1 d2 ... dk x 10**n in the window's notation."""
    if -3 <= n <= 15:
        if n >= 1:
            whole = digits[:n].ljust(n, "0")
            rest = digits[n:]
            return sign + whole + (sep + rest if rest else "")
        return sign + "0" + sep + "0" * (-n) + digits
    mantissa = digits[0] + (sep + digits[1:] if len(digits) > 1 else "")
    return sign + mantissa + "E" + str(n - 1)


def _decimal_exponent(a):
    """n with 10**(n - 1) <= a < 10**n, for a positive Fraction a."""
    n = len(str(a.numerator)) - len(str(a.denominator))
    while Fraction(10) ** n <= a:
        n += 1
    while Fraction(10) ** (n - 1) > a:
        n -= 1
    return n


def rounded_text(x, significant, sep):
    """x rounded to significant digits, ties away from zero, in the window's notation."""
    if x == 0:
        return "0"
    a = abs(x)
    n = _decimal_exponent(a)
    step = Fraction(10) ** (n - significant)
    q, r = divmod(a.numerator * step.denominator, a.denominator * step.numerator)
    if 2 * r >= a.denominator * step.numerator:
        q += 1
    if q == 10 ** significant:
        q, n = 10 ** (significant - 1), n + 1
    return _write("-" if x < 0 else "", str(q).rstrip("0"), n, sep)


def exact_text(x, sep):
    """An exact value as the protocol writes it: a reduced fraction of at most 30
    digits a part, else 20 significant digits followed by an ellipsis."""
    if len(str(abs(x.numerator))) <= 30 and len(str(x.denominator)) <= 30:
        return str(x)
    return rounded_text(x, 20, sep) + "\u2026"


def usable(a):
    return abs(a) >= THRESHOLD


def eliminate(matrix, right, steps):
    """The elimination in place; returns (completed, exchange sign).

    Each column done is appended to steps as a dict like the JSON protocol's
    step, with the values still Fractions (the caller formats them); a
    column that an overflow breaks off is not appended."""
    sign = Fraction(1)
    for k in range(3):
        step = {"column": k + 1, "pivotRow": k + 1, "exchangedWith": None, "multipliers": []}
        if not usable(matrix[k][k]):
            found = next((j for j in range(k + 1, 4) if usable(matrix[j][k])), None)
            if found is None:
                step["pivotRow"] = None
                step["stopHadNonZero"] = any(matrix[j][k] != 0 for j in range(k, 4))
                step["matrix"] = [row[:] for row in matrix]
                step["rightSide"] = right[:]
                steps.append(step)
                return False, sign
            for c in range(k, 4):
                matrix[k][c], matrix[found][c] = matrix[found][c], matrix[k][c]
            right[k], right[found] = right[found], right[k]
            sign = -sign
            step["pivotRow"] = found + 1
            step["exchangedWith"] = found + 1
        for j in range(k + 1, 4):
            m = store(ext(matrix[j][k] / matrix[k][k]))
            step["multipliers"].append(m)
            for c in range(k, 4):
                matrix[j][c] = store(ext(matrix[j][c] - ext(m * matrix[k][c])))
            right[j] = store(ext(right[j] - ext(m * right[k])))
        step["matrix"] = [row[:] for row in matrix]
        step["rightSide"] = right[:]
        steps.append(step)
    return True, sign


def back_substitute(matrix, right, variant):
    """(solution in the order computed: x4 first, or None on a stop)."""
    last = matrix[3][3]
    if (variant == "kivo-pro" and last == 0) or (variant == "ternova" and not usable(last)):
        return None
    s = [Fraction(0)] * 4
    order = []
    s[3] = store(ext(right[3] / last))
    order.append(s[3])
    for i in (2, 1, 0):
        for c in range(i + 1, 4):
            s[i] = store(ext(ext(matrix[i][c] * s[c]) + s[i]))
        s[i] = store(ext(ext(right[i] - s[i]) / matrix[i][i]))
        order.append(s[i])
    return order


def determinant(matrix, sign):
    d = sign
    for i in range(4):
        d = store(ext(d * matrix[i][i]))
    return d


def exact_rank_and_inverse(matrix):
    """The rank of a 4x4 Fraction matrix and, when regular, its inverse."""
    a = [row[:] + [Fraction(int(i == j)) for j in range(4)] for i, row in enumerate(matrix)]
    rank, row = 0, 0
    for col in range(4):
        pivot = next((r for r in range(row, 4) if a[r][col] != 0), None)
        if pivot is None:
            continue
        a[row], a[pivot] = a[pivot], a[row]
        p = a[row][col]
        a[row] = [v / p for v in a[row]]
        for r in range(4):
            if r != row and a[r][col] != 0:
                f = a[r][col]
                a[r] = [v - f * w for v, w in zip(a[r], a[row])]
        row += 1
        rank += 1
    inverse = [r[4:] for r in a] if rank == 4 else None
    return rank, inverse


def correct_digits(shown, exact):
    """The largest d in 0..15 with 2|s - x| 10**d <= |x| (the protocol's rule)."""
    if shown == exact:
        return 15
    if exact == 0:
        return 0
    for d in range(15, -1, -1):
        if 2 * abs(shown - exact) * Fraction(10) ** d <= abs(exact):
            return d
    return 0


def condition_number(matrix, inverse):
    def norm(rows):
        return max(sum(abs(v) for v in row) for row in rows)

    return norm(matrix) * norm(inverse)
