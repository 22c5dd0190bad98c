#!/usr/bin/perl
# Reads a Wine program's error output with Wine's debugstr channel on
# (WINEDEBUG=-all,warn+debugstr), in which every OutputDebugString call, so every line of the
# kernel's trace, is one escaped line. Those become the program's own text again (escapes
# undone, Shift-JIS shown as UTF-8) and go to OUT; every other line goes on to stderr as it came.
# Usage: wine-trace.pl OUT   (OUT: a file to write, or - for stdout)
use strict;
use warnings;
use Encode qw(decode encode);
use IO::Handle;

my $target = shift // '-';
my $out;
if ($target eq '-') {
    $out = \*STDOUT;
} else {
    open($out, '>', $target) or die "wine-trace: cannot write $target: $!\n";
}
binmode($out);
$out->autoflush(1);
binmode(STDIN);
binmode(STDERR);
STDERR->autoflush(1);

my %simple = ('n' => "\n", 'r' => "\r", 't' => "\t", '"' => '"', '\\' => '\\');

while (my $line = <STDIN>) {
    # 0024:warn:debugstr:OutputDebugStringA "text\n"   (Wine cuts long text and adds ...)
    if ($line =~ /:debugstr:OutputDebugString([AW]) L?"(.*)"(\.\.\.)?\r?\n?$/) {
        my ($wide, $text, $cut) = ($1 eq 'W', $2, $3);
        my $chars;
        if ($wide) {
            # Wide text: non-ASCII characters come as \uXXXX.
            $text =~ s{\\(?:u([0-9a-fA-F]{4})|x([0-9a-fA-F]{2})|(.))}
                      {defined $1 ? chr(hex $1) : defined $2 ? chr(hex $2) : ($simple{$3} // $3)}ge;
            $chars = $text;
        } else {
            # Narrow text: bytes outside printable ASCII come as \xNN; the game writes Shift-JIS.
            $text =~ s{\\(?:x([0-9a-fA-F]{2})|(.))}{defined $1 ? chr(hex $1) : ($simple{$2} // $2)}ge;
            $chars = decode('cp932', $text);
        }
        $chars .= "...\n" if $cut;
        print $out encode('UTF-8', $chars);
    } else {
        print STDERR $line;
    }
}
close($out) if $target ne '-';
