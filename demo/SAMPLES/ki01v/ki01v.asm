;ki01v demo program: counts RAM $010 up and copies it to $011
	.ORG	$000
START:	NOP
	LDA	$010
	STX	$011
LOOP:	NOP
	JMP	LOOP
	.END
